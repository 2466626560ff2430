#include "program/chain_flow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "matchain/matchain.h"
#include "report/chain_writers.h"
#include "report/json_text.h"
#include "report/report_text.h"
#include "report/table_layout.h"
#include "textio/console_out.h"
#include "textio/io_result.h"
#include "textio/platform.h"
#include "textio/progress_line.h"
#include "textio/text_source.h"

namespace matchain {

namespace {

constexpr int kFailureExit = 1;
constexpr int kUsageExit = 2;

bool Is(const char* argument, std::string_view text) { return argument == text; }

// A failure as its message says it, and where it happened.
struct Failure {
  std::int32_t code;
  std::string_view where;            // the file, "standard output"; empty for none
  std::string_view message;
  const TokenPlace* token = nullptr;  // a rejected token: where is then FILE:LINE:COLUMN
  bool output_refused = false;        // standard output takes no error object
};

// Writes a line that `line` holds (its line end included) to standard error, where a refusal has
// nowhere else to go.
void WriteErrorLine(const ReportText& line) {
  const platform::Handle error = platform::StandardError();
  if (error != platform::kNoHandle) {
    platform::WriteBlock(error, line.text().data(), static_cast<std::uint32_t>(line.text().size()));
  }
}

[[noreturn]] void FailForOutput();

// Hands `size` bytes to standard output; a refused write ends the run at once.
void WriteChecked(const char* data, std::size_t size) {
  StdOut.WriteBulk(std::string_view(data, size));
  if (PendingIoResult != 0) FailForOutput();
}

// Writes a piece of what a writer formed to standard output, each "\n" as the system's line end;
// a piece may end inside a line. Where the line end is CR LF, the lines go out together in blocks
// of up to 32 KiB, and a line longer than that in one block of its own.
void WritePiece(std::string_view text) {
  const std::string_view line_end = platform::LineEnd();
  if (line_end == "\n") return WriteChecked(text.data(), text.size());
  char block[std::size_t{1} << 15];
  std::size_t used = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end + line_end.size() > sizeof block - used) {
      WriteChecked(block, used);
      used = 0;
    }
    if (end + line_end.size() > sizeof block) {
      WriteChecked(text.data(), end);
    } else {
      std::copy(text.data(), text.data() + end, block + used);
      used += end;
    }
    if (end == text.size()) break;
    std::copy(line_end.begin(), line_end.end(), block + used);
    used += line_end.size();
    text.remove_prefix(end + 1);
  }
  WriteChecked(block, used);
}

// "matchain: WHERE: MESSAGE" on standard error; with --json the error object on standard output
// first. Ends the process with exit code 1.
[[noreturn]] void Fail(const ChainRequest& request, const Failure& failure) {
  if (request.format == ChainFormat::kJson && !failure.output_refused) {
    ReportText object(Spelling::kUtf8);
    json::WriteError({{}, NumberOf(failure.code), failure.message, failure.token}, object);
    if (!object.failed()) {  // a cut object is no answer: the line below says it all
      const std::string_view line = object.text();  // one line, ended by "\n"
      StdOut.Write(std::string_view(line.data(), line.size() - 1));
      StdOut.Write(platform::LineEnd());
      StdOut.Flush();  // a refusal here has nowhere else to go
    }
  }
  ReportText line(Spelling::kUtf8);
  line.Add("matchain: ");
  if (!failure.where.empty()) {
    line.Add(failure.where);
    if (failure.token != nullptr) {
      line.Add(":");
      line.Add(Decimal(static_cast<std::int64_t>(failure.token->line)));
      line.Add(":");
      line.Add(Decimal(static_cast<std::int64_t>(failure.token->column)));
    }
    line.Add(": ");
  }
  line.Add(failure.message);
  line.Add(platform::LineEnd());
  WriteErrorLine(line);
  platform::ExitProcess(kFailureExit);
}

// How the file is named in messages.
std::string_view NameOf(const ChainRequest& request) {
  return Is(request.file, "-") ? std::string_view("(standard input)") : std::string_view(request.file);
}

// The words for a code: the system's, or the program's own for its codes.
std::string_view WordsFor(std::int32_t code, char (&buffer)[256]) {
  switch (code) {
    case kNoStandardInput: return "standard input cannot be read";
    case kNoStandardOutput: return "standard output cannot be written";
    default: return std::string_view(buffer, platform::SystemWords(code, buffer, sizeof buffer));
  }
}

// A failed open or read of the file, in the system's words.
[[noreturn]] void FailWithSystemWords(const ChainRequest& request, std::string_view where) {
  char words[256];
  const std::int32_t code = PendingIoResult;
  Fail(request, {code, where, WordsFor(code, words)});
}

// A refused standard output, which is told nothing more. Standard output that cannot be opened
// says so in its own words.
[[noreturn]] void FailForOutput() {
  char words[256];
  const std::int32_t code = PendingIoResult;
  const std::string_view where = code == kNoStandardOutput ? std::string_view() : "standard output";
  Fail({}, {code, where, WordsFor(code, words), nullptr, true});
}

// What memory was asked for: "the order of N matrices", "N numbers".
struct Purpose {
  std::string_view before;
  std::int64_t count;
  std::string_view after;
};

// "out of memory: 1.1 GB for the order of 10000000 matrices".
[[noreturn]] void FailForMemory(const ChainRequest& request, std::uint64_t bytes, const Purpose& purpose) {
  ReportText message(Spelling::kUtf8);
  message.Add("out of memory: ");
  WriteSize(bytes, message);
  message.Add(" for ");
  message.Add(purpose.before);
  if (purpose.count >= 0) message.Add(Decimal(purpose.count));
  message.Add(purpose.after);
  Fail(request, {static_cast<std::int32_t>(ErrorCode::kOutOfMemory), NameOf(request), message.text()});
}

// An order that is not a bracketing: a fault of the program, never of the input.
[[noreturn]] void FailForFault(const ChainRequest& request) {
  Fail(request, {static_cast<std::int32_t>(ErrorCode::kInternalFault), NameOf(request), "internal fault: the order found is not a bracketing"});
}

// "invalid number 'TOKEN'", every byte past ASCII's printable ones as \xHH.
[[noreturn]] void FailForToken(const ChainRequest& request, const TextSource& source) {
  ReportText message(Spelling::kUtf8);
  message.Add("invalid number '");
  for (const char c : source.rejected_bytes()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7F) {
      message.Add(std::string_view(&c, 1));
    } else {
      const char escaped[] = {'\\', 'x', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 0xF]};
      message.Add(std::string_view(escaped, sizeof escaped));
    }
  }
  const bool cut = source.rejected().length > kMaxTokenSize;
  message.Add(cut ? "...': longer than 32 bytes" : "'");
  Fail(request, {kInvalidNumericInput, NameOf(request), message.text(), &source.rejected()});
}

// The numbers read, in one block that doubles as it fills.
class Numbers {
 public:
  // False when no memory can be had for one more; asked() then says for how many it was asked.
  bool Add(std::int32_t value) {
    if (size_ == capacity_) {
      asked_ = capacity_ == 0 ? 1024 : 2 * std::uint64_t{capacity_};
      const auto capacity = static_cast<std::size_t>(asked_);
      if (capacity_ > SIZE_MAX / 2 / sizeof(std::int32_t)) return false;  // no size to ask for
      void* const block = platform::Reallocate(values_, capacity * sizeof(std::int32_t));
      if (block == nullptr) return false;
      values_ = static_cast<std::int32_t*>(block);
      capacity_ = capacity;
    }
    values_[size_++] = value;
    return true;
  }
  std::span<const std::int32_t> view() const { return {values_, size_}; }
  std::uint64_t asked() const { return asked_; }  // numbers

 private:
  std::uint64_t asked_ = 0;
  std::int32_t* values_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The input is read in blocks of this size, not 128 bytes at a time as mat.txt is.
char input_buffer[1 << 16];

// Every number of the file, by the token rules of mat.txt.
void ReadChain(const ChainRequest& request, Numbers& numbers) {
  const bool standard_input = Is(request.file, "-");
  TextSource source(standard_input ? TextSource::Kind::kStandardInput : TextSource::Kind::kFile,
                    input_buffer, sizeof input_buffer);
  if (!standard_input) {
    platform::Handle file = platform::kNoHandle;
    StoreIoResult(platform::OpenFile(request.file, &file));
    if (PendingIoResult != 0) FailWithSystemWords(request, NameOf(request));
    source.Open(file);
  }
  for (;;) {
    source.SkipSeparators();
    const bool end = source.Peek() == TextSource::kEnd;
    const std::int32_t value = end ? 0 : ReadInteger(source);
    if (PendingIoResult == kInvalidNumericInput && !source.refused()) FailForToken(request, source);
    if (PendingIoResult != 0) FailWithSystemWords(request, NameOf(request));
    if (end) return;
    if (!numbers.Add(value)) {
      const std::uint64_t asked = numbers.asked();
      FailForMemory(request, asked * sizeof(std::int32_t), {{}, static_cast<std::int64_t>(asked), " numbers"});
    }
  }
}

// What the order of a chain of `n` matrices takes memory for.
Purpose OrderOf(std::int64_t n) { return {"the order of ", n, " matrices"}; }

// Memory that lives until the process ends, or the end of the run.
template <typename T>
T* Take(const ChainRequest& request, std::size_t count, const Purpose& purpose) {
  if (count > SIZE_MAX / sizeof(T)) {
    const std::uint64_t most = ~std::uint64_t{0};
    FailForMemory(request, count > most / sizeof(T) ? most : std::uint64_t{count} * sizeof(T), purpose);
  }
  void* const block = platform::Allocate(count * sizeof(T));
  if (block == nullptr) FailForMemory(request, std::uint64_t{count} * sizeof(T), purpose);
  return static_cast<T*>(block);
}

// The library's memory, from the system's seam, as the program's other memory: it lives until
// the process ends. A refusal is kept, with the bytes asked, for the failure's words.
struct SeamMemory {
  std::uint64_t refused = 0;

  static void* Allocate(void* context, std::size_t bytes) {
    void* const block = platform::Allocate(bytes);
    if (block == nullptr) static_cast<SeamMemory*>(context)->refused = bytes;
    return block;
  }
  static void Release(void*, void*) {}
};

// Writes the rest of what a writer formed and ends the run.
[[noreturn]] void WriteOut(const ReportText& text) {
  WritePiece(text.text());
  StdOut.Flush();
  if (PendingIoResult != 0) FailForOutput();
  platform::ExitProcess(0);
}

Count CountOf(Int128 count) { return Count::FromHalves(count.high, count.low); }

// A failed order or tables: the library's code and words, or for memory how much was asked and
// for what (a size that no memory holds when the library could not even say it).
[[noreturn]] void FailForOrder(const ChainRequest& request, ErrorCode code, std::string_view message,
                               const SeamMemory& memory, std::int64_t matrices) {
  if (code == ErrorCode::kOutOfMemory) {
    FailForMemory(request, memory.refused != 0 ? memory.refused : ~std::uint64_t{0}, OrderOf(matrices));
  }
  if (code == ErrorCode::kInternalFault) FailForFault(request);
  Fail(request, {static_cast<std::int32_t>(code), NameOf(request), message});
}

// The options of the library's calls: progress on the terminal, memory from the seam.
OrderOptions OptionsOf(Method method, ProgressLine& progress, SeamMemory& memory) {
  OrderOptions options;
  options.method = method;
  options.worst = method == Method::kDp;  // the answer shows the costliest count
  options.progress = &ProgressLine::Report;
  options.context = &progress;
  options.allocate = &SeamMemory::Allocate;
  options.release = &SeamMemory::Release;
  options.memory_context = &memory;
  return options;
}

// The DP's tables as the writers read them, for a chain short enough to show them.
TablesShown TablesOf(const ChainRequest& request, std::span<const std::int32_t> dims) {
  const auto n = static_cast<std::int64_t>(dims.size() - 1);
  ProgressLine progress;
  SeamMemory memory;
  OrderOptions options = OptionsOf(Method::kDp, progress, memory);
  options.worst = false;
  const ChainTables tables = matchain::TablesOf(dims, options);
  progress.Erase();
  if (!tables.ok()) FailForOrder(request, tables.error_code(), tables.error_message(), memory, n);
  const auto cells = static_cast<std::size_t>(n * n);
  Count* const costs = Take<Count>(request, cells, OrderOf(n));
  std::int32_t* const cut_cells = Take<std::int32_t>(request, cells, OrderOf(n));
  for (std::int64_t first = 1; first <= n; ++first) {
    for (std::int64_t last = first; last <= n; ++last) {
      const auto cell = static_cast<std::size_t>((first - 1) * n + last - 1);
      costs[cell] = CountOf(tables.cost(first, last));
      cut_cells[cell] = first < last ? tables.cut(first, last) : 0;
    }
  }
  return {static_cast<int>(n), {costs, cells}, {cut_cells, cells}};
}

}  // namespace

// Kept apart from the run's code, as the options' answers are: a run maps less of the program.
[[gnu::cold]] void RunChain(int argc, const char* const* argv) {
  const ChainRequest request = ChainRequestOf(argc, argv);
  if (!request.problem.empty()) {
    ReportText line(Spelling::kUtf8);
    line.Add("matchain: '");
    line.Add(request.argument);
    line.Add("': ");
    line.Add(request.problem);
    line.Add(" (see matchain --help)");
    line.Add(platform::LineEnd());
    WriteErrorLine(line);
    platform::ExitProcess(kUsageExit);
  }

  Numbers numbers;
  ReadChain(request, numbers);
  const std::span<const std::int32_t> dims = numbers.view();
  const auto n = static_cast<std::int64_t>(dims.size()) - 1;
  // Unless named, the DP up to its limit, with its costliest count and tables; past it, Hu and
  // Shing's method.
  const Method method = request.algorithm != Method::kChosen ? request.algorithm
                        : n <= kDpMatrixMost                  ? Method::kDp
                                                              : Method::kHuShing;
  const bool tables_shown = request.format != ChainFormat::kText && n <= kTablesMatrixLimit && method == Method::kDp;
  if (request.format == ChainFormat::kTables && n > kTablesMatrixLimit &&
      !(method == Method::kDp && n > kDpMatrixMost)) {
    ReportText limit(Spelling::kUtf8);
    limit.Add("the tables are shown for at most ");
    limit.Add(Decimal(kTablesMatrixLimit));
    limit.Add(" matrices, not ");
    limit.Add(Decimal(n));
    Fail(request, {static_cast<std::int32_t>(ErrorCode::kPastLimit), NameOf(request), limit.text()});
  }
  ProgressLine progress;
  SeamMemory memory;
  const ChainOrder order = OrderChain(dims, OptionsOf(method, progress, memory));
  progress.Erase();
  if (!order.ok()) FailForOrder(request, order.error_code(), order.error_message(), memory, n);
  if (method == Method::kHuShing && request.format == ChainFormat::kTables) {
    Fail(request, {static_cast<std::int32_t>(ErrorCode::kPastLimit), NameOf(request),
                   "Hu and Shing's method fills no tables: --tables takes the dp"});
  }
  const TablesShown tables = tables_shown ? TablesOf(request, dims) : TablesShown{0, {}, {}};
  const Count worst = CountOf(order.worst());
  const ChainShown shown{dims, CountOf(order.count()), order.bracketing(), CountOf(order.left_to_right()),
                         order.has_worst() ? &worst : nullptr, MethodName(order.method()),
                         tables_shown ? &tables : nullptr};
  // Every block that the answer needs is taken before its first byte goes out: a failure then
  // leaves no part of it.
  ReportText text(StdOut.spelling(), WritePiece);
  if (PendingIoResult != 0) FailForOutput();
  if (!text.Reserve(ReportText::kDrainSize)) FailForMemory(request, ReportText::kDrainSize, {"the answer's text", -1, {}});
  if (request.format == ChainFormat::kJson) {
    WriteChainJson(shown, text);
  } else {
    WriteChainText(shown, text);
  }
  WriteOut(text);
}

}  // namespace matchain
