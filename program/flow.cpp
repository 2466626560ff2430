#include "program/flow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "program/chain_flow.h"
#include "solver/bracket_slots.h"
#include "solver/chain_tables.h"
#include "solver/chain_work.h"
#include "report/help.h"
#include "report/json_text.h"
#include "report/report_text.h"
#include "report/work_writers.h"
#include "textio/console_out.h"
#include "textio/io_check.h"
#include "textio/platform.h"
#include "textio/text_source.h"

namespace matchain {

namespace {

// The fixed texts.
constexpr Text kReadingHeading = u8"         Читаем данные из файла mat";
constexpr Text kIntermediateHeading = u8"Промежуточный результат";
constexpr Text kFinalHeading = u8"         Конечный результат";

constexpr int kEchoWidth = 4;

// One write statement: a text (none for a blank line) and its line end, then the check.
template <typename Line = std::string_view>
void WriteLine(const Line& text, CheckSite site) {
  StdOut.Write(text);
  StdOut.WriteLineEnd();
  StdOut.EndStatement();
  IoCheck(site);
}

// Writes what a writer formed, a line to a statement, each with the system's line end and then,
// unless it goes out as part of a failure, checked at `site`.
void WriteReport(const ReportText& report, std::optional<CheckSite> site = std::nullopt) {
  const std::string_view line_end = platform::LineEnd();
  std::string_view rest = report.text();
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());  // a last line may lack "\n"
    StdOut.Write(std::string_view(rest.data(), end));  // substr would bring in exceptions
    StdOut.Write(line_end);
    StdOut.EndStatement();
    if (site) IoCheck(*site);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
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

// Ends showing the work with the run's failure report; --json tells the failure first as its
// error object, so that a program reading it learns what went wrong. The object goes out
// unchecked, as the report does.
[[noreturn]] void FailShowingWork(Request request, ErrorClass error, CheckSite site) {
  if (request == Request::kJson) {
    const std::int32_t code = PendingIoResult;
    char at[8];
    LocationDigits(static_cast<std::uint32_t>(site), at);
    char scratch[24];
    // Only a token that the reader rejected has a place (a system's code may share the number).
    const TokenPlace& rejected = DimensionFile.rejected();
    const bool has_place = error == ErrorClass::kInOutError && code == kInvalidNumericInput &&
                           rejected.length != 0;
    ReportText object(Spelling::kUtf8);  // a short line: it needs no memory but its own
    json::WriteError({std::string_view(at, sizeof at), NumberOf(code),
                    FailureMessage(error, code, scratch), has_place ? &rejected : nullptr},
                   object);
    WriteReport(object);
  }
  FailRun(error, site);
}

}  // namespace

// Kept apart from the run's code: a run maps less of the program (its peak resident memory on the
// example drops by 64 to 140 KiB when this code does not lie among the run's own).
[[gnu::cold]] void ShowWork(Request request) {
  const DimensionsRead read = ReadDimensions(DimensionFile, Dims);
  if (PendingIoResult != 0) FailShowingWork(request, ErrorClass::kInOutError, read.site);
  Work.numbersRead = read.held;
  FillTables(Dims, Cost, Split);
  WorkOut(Dims, Cost, Split, Work);
  if (request == Request::kJson) {  // the product that the run prints, without its listing
    for (int last = 1; last <= kMatrixCount; ++last) AddPrefixCut(Split.at(1, last), Slots);
    Expression.Clear();
    if (!BuildExpression(Slots, Expression)) {
      FailShowingWork(request, ErrorClass::kOutOfMemory, CheckSite::kBuildExpression);
    }
  }
  // A standard output that cannot be opened has been told nothing and takes nothing more.
  ReportText report(StdOut.spelling());
  IoCheck(CheckSite::kShowWork);
  const WorkShown shown{Dims, Work, Expression.view()};
  if (request == Request::kTables) {
    WriteWorkTables(shown, report);
  } else {
    WriteWorkJson(shown, report);
  }
  if (report.failed()) FailShowingWork(request, ErrorClass::kOutOfMemory, CheckSite::kShowWorkMemory);
  WriteReport(report, CheckSite::kShowWork);
  StdOut.Flush();
  IoCheck(CheckSite::kShowWork);
  platform::ExitProcess(0);
}

void RunProgram(int argc, const char* const* argv) {
  if (argc >= 2 && Is(argv[1], "--chain")) RunChain(argc, argv);
  switch (const Request request = RequestOf(argc, argv, platform::SlashOptions())) {
    case Request::kRun: break;
    case Request::kHelp:
    case Request::kVersion: AnswerRequest(request);
    case Request::kTables:
    case Request::kJson: ShowWork(request);
  }
  WriteLine(kReadingHeading, CheckSite::kFirstLine);
  IoCheck(ReadDimensions(DimensionFile, Dims).site);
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
