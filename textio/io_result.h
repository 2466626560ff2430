// The pending I/O result: 0 while nothing has failed, else the result code of the latest failed
// file or console operation. Operations store into it and carry on; the I/O check after each
// statement stops the run on it.
#ifndef TEXTIO_IO_RESULT_H_
#define TEXTIO_IO_RESULT_H_

#include <cstdint>

namespace matchain {

// Result codes of the program's own, beside the system's error numbers.
inline constexpr std::int32_t kNoStandardInput = 104;
inline constexpr std::int32_t kNoStandardOutput = 105;
inline constexpr std::int32_t kInvalidNumericInput = 106;

// Marks a system error number that the report must give as "I/O error N", never in the words of
// the code that shares its number: where the system's numbers overlap the worded codes (POSIX:
// EIO is 5, EISCONN 106), the platform file marks every number but the open's named conditions.
// A marked code is kNumberOnly plus the number, so no code of a system below 2^30 looks marked.
// REQUIRES: 0 <= number <= 0xFFFF (errno values lie below 4096).
inline constexpr std::int32_t kNumberOnly = 0x40000000;
constexpr std::int32_t NumberOnly(std::int32_t number) { return kNumberOnly | number; }
constexpr bool IsNumberOnly(std::int32_t code) { return (code & ~0xFFFF) == kNumberOnly; }
// The number that a code stands for: a marked system number unmarked, any other code itself.
constexpr std::int32_t NumberOf(std::int32_t code) { return IsNumberOnly(code) ? code & 0xFFFF : code; }

// The program runs on one thread, so one process-wide value serves as the per-thread result.
extern std::int32_t PendingIoResult;

// Records a failure; 0 records nothing. A later failure replaces an earlier one.
inline void StoreIoResult(std::int32_t code) {
  if (code != 0) PendingIoResult = code;
}

}  // namespace matchain

#endif  // TEXTIO_IO_RESULT_H_
