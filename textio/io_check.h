// The I/O check that follows every file and console statement, and the failure report that ends
// the run: standard output written out, one report on standard error, exit code 1.
#ifndef TEXTIO_IO_CHECK_H_
#define TEXTIO_IO_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/io_result.h"

namespace matchain {

// Where a check stands. The value is the location that the report prints: its upper byte pair is
// the step of the run, the lower the check within that step.
enum class CheckSite : std::uint32_t {
  kOptionAnswer = 0x0001,  // the help text or the version, in place of a run
  kFirstLine = 0x0101,
  kOpenFile = 0x0201,
  kReadValue = 0x0202,
  kSkipFileLine = 0x0203,
  kBlankBeforeEcho = 0x0301,
  kEchoValue = 0x0401,
  kEchoLineEnd = 0x0402,
  kBlankAfterEcho = 0x0501,
  kIntermediateHeading = 0x0701,
  kBlankAfterIntermediate = 0x0702,
  kPrefixCutLine = 0x0801,
  kBlankBeforeFinal = 0x0901,
  kFinalHeading = 0x0902,
  kBlankAfterFinal = 0x0903,
  kBuildExpression = 0x0A00,
  kExpressionLine = 0x0A01,
  kFinalWait = 0x0B01,
  kFinalFlush = 0x0C01,
  kShowWorkMemory = 0x0D00,  // no memory for the text of --tables or --json
  kShowWork = 0x0D01,        // a line of --tables or --json, in place of a run
};

enum class ErrorClass : std::uint8_t { kInOutError, kOutOfMemory };

// Writes out standard output, reports the failure with the pending I/O result (which goes back
// to 0) and ends the process with exit code 1.
[[noreturn]] void FailRun(ErrorClass error, CheckSite site);

// Ends the run when an operation since the last check has failed; otherwise does nothing.
inline void IoCheck(CheckSite site) {
  if (PendingIoResult != 0) FailRun(ErrorClass::kInOutError, site);
}

// The eight hexadecimal digits, upper case, that a report gives for `location`.
void LocationDigits(std::uint32_t location, char (&digits)[8]);

// The words for a failure: "Out of memory", or those of its result code ("I/O error N" for a code
// without words of its own, whose text `scratch` holds).
std::string_view FailureMessage(ErrorClass error, std::int32_t code, char (&scratch)[24]);

// Forms the report text: "Exception CLASS in module NAME at LOCATION.", CR LF, the message with a
// closing period, CR LF; NUL-terminated. Returns its length. A text longer than the buffer is cut.
// REQUIRES: capacity >= 1.
std::size_t FormatFailureReport(char* buffer, std::size_t capacity, ErrorClass error,
                                std::string_view module, std::uint32_t location,
                                std::string_view message);

}  // namespace matchain

#endif  // TEXTIO_IO_CHECK_H_
