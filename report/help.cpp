#include "report/help.h"

#include <cstddef>
#include <string_view>

#include "textio/platform.h"

namespace matchain {

namespace {

// The help text, a line to an element; each line goes out with the system's own line end. The
// usage line and the closing lines are this system's: Windows takes /? too, and each build ships
// its documents in a place of its own.
constexpr std::string_view kUsage = "Usage: matchain [--help | -h | --version | --tables | --json]";
constexpr std::string_view kSlashUsage =
    "Usage: matchain [--help | -h | /? | --version | --tables | --json]";
constexpr std::string_view kChainUsage = "       matchain --chain [--json | --tables] [FILE]";
constexpr std::string_view kHelp[] = {
    "",
    "matchain reads the ten dimensions of a chain of nine matrices from mat.txt in",
    "the current directory, prints the best cut of every prefix of the chain and a",
    "bracketed product built from those cuts, and then waits for Enter.",
    "",
    "  --help, -h  this text",
    "  --version   the version and the license",
    "  --tables    for a person: every prefix's least multiplication count, its",
    "              cheapest bracketing, the left-to-right count and the costliest",
    "              count, and the cost and split tables",
    "  --json      the same facts as one JSON object (UTF-8) for programs; on a",
    "              failure an error object",
    "--tables and --json read mat.txt exactly as a run does and do not wait for",
    "Enter.",
    "",
    "  --chain     a chain of any length: every number of FILE (mat.txt without",
    "              one, - for standard input) is a dimension, N numbers for N - 1",
    "              matrices; gives the least count, the cheapest bracketing, the",
    "              left-to-right and the costliest count; with --json as one JSON",
    "              object, with --tables also the cost and split tables (up to",
    "              100 matrices). Exact, by dynamic programming, for up to 2000",
    "              matrices; waits for nothing. -- ends the options.",
    "",
    "Exit status: 0 after a complete run and after the answer to an option; 1 after",
    "a failure, which is reported on standard error; 2 after a usage error of",
    "--chain.",
    "",
};
constexpr std::string_view kManualPageDocuments[] = {
    "The manual: man matchain. The README: /usr/share/doc/matchain from the .deb,",
    "share/doc/matchain in the tarball.",
};
constexpr std::string_view kBesideProgramDocuments[] = {
    "The manual: README.txt, beside matchain.exe.",
};
constexpr std::string_view kBesidePageDocuments[] = {
    "The manual: README.md, beside the page (index.html).",
};

// The version, then the copyright and the license as GNU programs give them.
constexpr std::string_view kVersion[] = {
    "matchain " MATCHAIN_VERSION,
    "Copyright (C) 2026 The matchain authors",
    "License MIT: <https://opensource.org/licenses/MIT>.",
    "This is free software: you are free to change and redistribute it.",
    "There is NO WARRANTY, to the extent permitted by law.",
};

template <std::size_t kLines>
void WriteLines(const std::string_view (&lines)[kLines], ConsoleOut& out) {
  const std::string_view line_end = platform::LineEnd();
  for (const std::string_view line : lines) {
    out.Write(line);
    out.Write(line_end);
  }
}

}  // namespace

void WriteHelp(ConsoleOut& out) {
  out.Write(platform::SlashOptions() ? kSlashUsage : kUsage);
  out.Write(platform::LineEnd());
  out.Write(kChainUsage);
  out.Write(platform::LineEnd());
  WriteLines(kHelp, out);
  switch (platform::WhereDocumentsAre()) {
    case platform::Documents::kManualPage: return WriteLines(kManualPageDocuments, out);
    case platform::Documents::kBesideProgram: return WriteLines(kBesideProgramDocuments, out);
    case platform::Documents::kBesidePage: return WriteLines(kBesidePageDocuments, out);
  }
}

void WriteVersion(ConsoleOut& out) { WriteLines(kVersion, out); }

}  // namespace matchain
