// The answers to --help and --version: the help text, with the usage line and the place of the
// documents that this build's system gives, and the version with the copyright and the license.
// Each line goes out with the system's own line end; nothing is checked here.
#ifndef REPORT_HELP_H_
#define REPORT_HELP_H_

#include "textio/console_out.h"

namespace matchain {

void WriteHelp(ConsoleOut& out);
void WriteVersion(ConsoleOut& out);

}  // namespace matchain

#endif  // REPORT_HELP_H_
