// What the POSIX platform file leaves to WASI (preview 1), which has no signals, no way to move a
// descriptor and no path of the running program: a refused write is always an errno, the runtime
// numbers the descriptors it opens, and the report names the program by its built-in name.
#include "textio/platform.h"
#include "textio/platform_posix.h"

namespace matchain::platform::posix {

void IgnoreWriteSignals() {}

int MoveAboveStandardFiles(int fd) { return fd; }

std::string_view ExecutablePath(char*, std::size_t) { return {}; }

}  // namespace matchain::platform::posix

namespace matchain::platform {

// The program ships inside the page's zip, beside its README.
Documents WhereDocumentsAre() { return Documents::kBesidePage; }

}  // namespace matchain::platform
