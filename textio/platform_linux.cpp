// What the POSIX platform file leaves to Linux: signals, descriptor moves, /proc and where the
// documents are.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "textio/platform.h"
#include "textio/platform_posix.h"
#include "textio/program_name.h"

namespace matchain::platform::posix {

void IgnoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);  // a pipe whose reader has gone: EPIPE
  sigaction(SIGXFSZ, &ignore, nullptr);  // past the file-size limit: EFBIG
}

int MoveAboveStandardFiles(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  close(fd);
  errno = error;
  return moved;
}

std::string_view ExecutablePath(char* buffer, std::size_t capacity) {
  const ssize_t size = readlink("/proc/self/exe", buffer, capacity);
  return size > 0 ? WholePath(buffer, static_cast<std::size_t>(size), capacity) : std::string_view();
}

}  // namespace matchain::platform::posix

namespace matchain::platform {

Documents WhereDocumentsAre() { return Documents::kManualPage; }

}  // namespace matchain::platform
