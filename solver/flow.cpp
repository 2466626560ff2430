#include "solver/flow.h"

#include <string_view>

#include "solver/bracket_slots.h"
#include "solver/chain_tables.h"
#include "solver/chain_work.h"
#include "report/help.h"
#include "report/work_writers.h"
#include "textio/console_out.h"
#include "textio/io_check.h"
#include "textio/platform.h"
#include "textio/text_source.h"

namespace matchain {

namespace {

// The fixed texts, as the bytes of code page 866 and of UTF-8.
constexpr FixedText kReadingHeading = {
    "         \x97\xA8\xE2\xA0\xA5\xAC \xA4\xA0\xAD\xAD\xEB\xA5 \xA8\xA7 \xE4\xA0\xA9\xAB\xA0 mat",
    "         \xD0\xA7\xD0\xB8\xD1\x82\xD0\xB0\xD0\xB5\xD0\xBC \xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B"
    "\xD0\xB5 \xD0\xB8\xD0\xB7 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 mat",
};  // "         Читаем данные из файла mat"
constexpr FixedText kIntermediateHeading = {
    "\x8F\xE0\xAE\xAC\xA5\xA6\xE3\xE2\xAE\xE7\xAD\xEB\xA9 \xE0\xA5\xA7\xE3\xAB\xEC\xE2\xA0\xE2",
    "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xBC\xD0\xB5\xD0\xB6\xD1\x83\xD1\x82\xD0\xBE\xD1\x87\xD0\xBD\xD1\x8B"
    "\xD0\xB9 \xD1\x80\xD0\xB5\xD0\xB7\xD1\x83\xD0\xBB\xD1\x8C\xD1\x82\xD0\xB0\xD1\x82",
};  // "Промежуточный результат"
constexpr FixedText kFinalHeading = {
    "         \x8A\xAE\xAD\xA5\xE7\xAD\xEB\xA9 \xE0\xA5\xA7\xE3\xAB\xEC\xE2\xA0\xE2",
    "         \xD0\x9A\xD0\xBE\xD0\xBD\xD0\xB5\xD1\x87\xD0\xBD\xD1\x8B\xD0\xB9 \xD1\x80\xD0\xB5\xD0\xB7"
    "\xD1\x83\xD0\xBB\xD1\x8C\xD1\x82\xD0\xB0\xD1\x82",
};  // "         Конечный результат"

constexpr int kEchoWidth = 4;

// One write statement: a text (none for a blank line) and its line end, then the check.
template <typename Text = std::string_view>
void WriteLine(const Text& text, CheckSite site) {
  StdOut.Write(text);
  StdOut.WriteLineEnd();
  StdOut.EndStatement();
  IoCheck(site);
}

void EchoDimensions() {
  for (const std::int32_t dim : Dims) {
    StdOut.WriteInt(dim, kEchoWidth);
    StdOut.EndStatement();
    IoCheck(CheckSite::kEchoValue);
  }
  WriteLine({}, CheckSite::kEchoLineEnd);
}

bool Is(const char* argument, std::string_view option) { return argument == option; }

}  // namespace

Request RequestOf(int argc, const char* const* argv, bool slash_options) {
  if (argc != 2) return Request::kRun;
  const char* const argument = argv[1];
  if (Is(argument, "--help") || Is(argument, "-h") || (slash_options && Is(argument, "/?"))) {
    return Request::kHelp;
  }
  if (Is(argument, "--version")) return Request::kVersion;
  if (Is(argument, "--tables")) return Request::kTables;
  return Is(argument, "--json") ? Request::kJson : Request::kRun;
}

void AnswerRequest(Request request) {
  if (request == Request::kVersion) {
    WriteVersion(StdOut);
  } else {
    WriteHelp(StdOut);
  }
  StdOut.Flush();
  IoCheck(CheckSite::kOptionAnswer);
  platform::ExitProcess(0);
}

namespace {

// A failure of --json, told as its error object before the report; a refused standard output
// has been told nothing and takes nothing more.
void NoteJsonFailure(ErrorClass error, CheckSite site, std::int32_t code) {
  if (site == CheckSite::kShowWork) return;
  // Only a token that the reader rejected has a place (a system's code may share the number).
  const TokenPlace& rejected = DimensionFile.rejected();
  const TokenPlace* const token =
      code == kInvalidNumericInput && rejected.length != 0 ? &rejected : nullptr;
  WriteJsonError(error, site, code, token, StdOut);
}

}  // namespace

// Kept apart from the run's code: a run maps less of the program (its peak resident memory on the
// example drops by 64 to 140 KiB when this code does not lie among the run's own).
[[gnu::cold]] void ShowWork(Request request) {
  if (request == Request::kJson) NoteFailuresWith(NoteJsonFailure);
  Work.numbersRead = ReadDimensions(DimensionFile, Dims);
  FillTables(Dims, Cost, Split);
  WorkOut(Dims, Cost, Split, Work);
  if (request == Request::kJson) {  // the product that the run prints, without its listing
    for (int last = 1; last <= kMatrixCount; ++last) AddPrefixCut(Split.at(1, last), Slots);
    Expression.Clear();
    if (!BuildExpression(Slots, Expression)) {
      FailRun(ErrorClass::kOutOfMemory, CheckSite::kBuildExpression);
    }
  }
  const WorkShown shown{Dims, Cost, Split, Work, Expression.view()};
  if (request == Request::kTables) {
    WriteWorkTables(shown, StdOut);
  } else {
    WriteWorkJson(shown, StdOut);
  }
  StdOut.Flush();
  IoCheck(CheckSite::kShowWork);
  platform::ExitProcess(0);
}

void RunProgram(int argc, const char* const* argv) {
  switch (const Request request = RequestOf(argc, argv, platform::SlashOptions())) {
    case Request::kRun: break;
    case Request::kHelp:
    case Request::kVersion: AnswerRequest(request);
    case Request::kTables:
    case Request::kJson: ShowWork(request);
  }
  WriteLine(kReadingHeading, CheckSite::kFirstLine);
  ReadDimensions(DimensionFile, Dims);
  WriteLine({}, CheckSite::kBlankBeforeEcho);
  EchoDimensions();
  WriteLine({}, CheckSite::kBlankAfterEcho);

  FillTables(Dims, Cost, Split);
  WriteLine(kIntermediateHeading, CheckSite::kIntermediateHeading);
  WriteLine({}, CheckSite::kBlankAfterIntermediate);
  ListPrefixCuts(Split, Slots, StdOut);

  Expression.Clear();
  WriteLine({}, CheckSite::kBlankBeforeFinal);
  WriteLine(kFinalHeading, CheckSite::kFinalHeading);
  WriteLine({}, CheckSite::kBlankAfterFinal);
  if (!BuildExpression(Slots, Expression)) {
    FailRun(ErrorClass::kOutOfMemory, CheckSite::kBuildExpression);
  }
  WriteLine(Expression.view(), CheckSite::kExpressionLine);

  SkipLine(StandardInput);
  IoCheck(CheckSite::kFinalWait);
  // What the buffer still holds goes out now, and a refusal of it is a failure like any other.
  StdOut.Flush();
  IoCheck(CheckSite::kFinalFlush);
  platform::ExitProcess(0);
}

}  // namespace matchain
