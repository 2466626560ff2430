// What the POSIX platform file leaves to the system under it: Linux has signals, descriptor moves
// and /proc; WASI has none of them. One of platform_linux.cpp and platform_wasi.cpp is linked
// beside platform_posix.cpp.
#ifndef TEXTIO_PLATFORM_POSIX_H_
#define TEXTIO_PLATFORM_POSIX_H_

#include <cstddef>
#include <string_view>

namespace matchain::platform::posix {

// Makes a refused write come back as its errno rather than end the process by a signal.
void IgnoreWriteSignals();

// Returns a descriptor of the same file above the standard ones (0 to 2), closing `fd`, or -1
// with errno set (and `fd` closed). Where the system cannot move descriptors, returns `fd`.
int MoveAboveStandardFiles(int fd);

// The full path of the running executable, placed in `buffer`; empty where the system does not
// say or the path may have been cut.
std::string_view ExecutablePath(char* buffer, std::size_t capacity);

}  // namespace matchain::platform::posix

#endif  // TEXTIO_PLATFORM_POSIX_H_
