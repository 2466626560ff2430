// The library as a WebAssembly module for JavaScript (the npm package in this folder): a reactor,
// started once by _initialize, whose exports order a chain and fill its tables over the module's
// own memory. It imports one function, matchain.progress(done, total), which the package supplies:
// asked only when the caller watches a run, and a non-zero answer stops it.
//
// A caller puts the n + 1 dimensions as 32-bit integers in a block from matchain_alloc, then:
//   Summary* order = matchain_order(dims, n + 1, method, flags);  // null: out of memory
//   ... reads *order, then matchain_order_free(order);
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>

#include <matchain/matchain.h>

#define MATCHAIN_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

__attribute__((import_module("matchain"), import_name("progress")))
extern "C" std::int32_t ProgressImport(double done, double total);

// An order as the package reads it, at fixed offsets (pointers are 32 bits in wasm32).
struct Summary {
  std::int32_t code;
  std::int32_t method;  // 1 the DP, 2 Hu and Shing's
  std::int64_t matrices;
  std::uint64_t count_low;
  std::int64_t count_high;
  std::uint64_t left_to_right_low;
  std::int64_t left_to_right_high;
  std::uint64_t worst_low;
  std::int64_t worst_high;
  std::int32_t has_worst;
  const char* count_text;
  std::uint32_t count_text_size;
  const char* bracketing;
  std::uint32_t bracketing_size;
  const std::int32_t* cuts;
  const char* message;
  std::uint32_t message_size;
};
static_assert(offsetof(Summary, count_low) == 16 && offsetof(Summary, has_worst) == 64 &&
              offsetof(Summary, count_text) == 68 && offsetof(Summary, message_size) == 92 &&
              sizeof(Summary) == 96);

struct HeldOrder {
  Summary summary;  // first: the address of the whole is that of its summary
  matchain::ChainOrder order;
};

struct HeldTables {
  matchain::ChainTables tables;
};

// The caller's watch over a run: its progress told through the import, a stop kept once asked.
struct Watch {
  bool stopped = false;
};

// What a call's flags ask: its progress told (kWatched), the DP's costliest count (kWorst).
constexpr std::int32_t kWatched = 1;
constexpr std::int32_t kWorst = 2;

matchain::OrderOptions OptionsFor(std::int32_t method, std::int32_t flags, Watch& watch) {
  matchain::OrderOptions options;
  options.method = method == 1 ? matchain::Method::kDp
                   : method == 2 ? matchain::Method::kHuShing : matchain::Method::kChosen;
  options.worst = (flags & kWorst) != 0;
  if ((flags & kWatched) != 0) {
    options.context = &watch;
    options.progress = [](void* context, std::uint64_t done, std::uint64_t total) {
      if (ProgressImport(static_cast<double>(done), static_cast<double>(total)) != 0) {
        static_cast<Watch*>(context)->stopped = true;
      }
    };
    options.stop = [](void* context) { return static_cast<Watch*>(context)->stopped; };
  }
  return options;
}

void Split(matchain::Int128 value, std::uint64_t& low, std::int64_t& high) {
  low = value.low;
  high = value.high;
}

}  // namespace

MATCHAIN_EXPORT(matchain_alloc) void* Alloc(std::size_t bytes) { return std::malloc(bytes); }
MATCHAIN_EXPORT(matchain_free) void Free(void* block) { std::free(block); }

// The order of dims[0 .. count), by method 0 (chosen), 1 (the DP) or 2 (Hu and Shing's), with the
// flags above. Null only when there was no memory for the answer's own block.
MATCHAIN_EXPORT(matchain_order)
Summary* Order(const std::int32_t* dims, std::size_t count, std::int32_t method, std::int32_t flags) {
  Watch watching;
  const matchain::OrderOptions options = OptionsFor(method, flags, watching);
  auto* held = new (std::nothrow) HeldOrder{{}, matchain::OrderChain(std::span(dims, count), options)};
  if (held == nullptr) return nullptr;
  const matchain::ChainOrder& order = held->order;
  Summary& summary = held->summary;
  summary.code = static_cast<std::int32_t>(order.error_code());
  summary.message = order.error_message().data();
  summary.message_size = static_cast<std::uint32_t>(order.error_message().size());
  if (!order.ok()) return &summary;
  summary.method = order.method() == matchain::Method::kDp ? 1 : 2;
  summary.matrices = order.matrices();
  Split(order.count(), summary.count_low, summary.count_high);
  Split(order.left_to_right(), summary.left_to_right_low, summary.left_to_right_high);
  summary.has_worst = order.has_worst() ? 1 : 0;
  if (order.has_worst()) Split(order.worst(), summary.worst_low, summary.worst_high);
  summary.count_text = order.count_text().data();
  summary.count_text_size = static_cast<std::uint32_t>(order.count_text().size());
  summary.bracketing = order.bracketing().data();
  summary.bracketing_size = static_cast<std::uint32_t>(order.bracketing().size());
  summary.cuts = order.cuts().data();
  return &summary;
}

MATCHAIN_EXPORT(matchain_order_free) void OrderFree(Summary* summary) {
  delete reinterpret_cast<HeldOrder*>(summary);
}

// The DP's tables of dims[0 .. count), the greatest counts too; null only when there was no
// memory for the answer's own block. Read them with matchain_tables_code, _message and _fill,
// then free them.
MATCHAIN_EXPORT(matchain_tables)
HeldTables* Tables(const std::int32_t* dims, std::size_t count, std::int32_t flags) {
  Watch watching;
  const matchain::OrderOptions options = OptionsFor(0, flags | kWorst, watching);
  return new (std::nothrow) HeldTables{matchain::TablesOf(std::span(dims, count), options)};
}

MATCHAIN_EXPORT(matchain_tables_code) std::int32_t TablesCode(const HeldTables* held) {
  return static_cast<std::int32_t>(held->tables.error_code());
}
MATCHAIN_EXPORT(matchain_tables_message) const char* TablesMessage(const HeldTables* held) {
  return held->tables.error_message().data();
}
MATCHAIN_EXPORT(matchain_tables_message_size) std::uint32_t TablesMessageSize(const HeldTables* held) {
  return static_cast<std::uint32_t>(held->tables.error_message().size());
}

// Every sub-chain's least and greatest count and cut, row by row of the upper triangle (first =
// 1 .. n, last = first .. n): four 64-bit words a cell in `counts` (the least's low and high, then
// the greatest's) and one cut in `cuts` (0 for a single matrix). REQUIRES: the tables are ok.
MATCHAIN_EXPORT(matchain_tables_fill)
void TablesFill(const HeldTables* held, std::uint64_t* counts, std::int32_t* cuts) {
  const matchain::ChainTables& tables = held->tables;
  const std::int64_t n = tables.matrices();
  for (std::int64_t first = 1; first <= n; ++first) {
    for (std::int64_t last = first; last <= n; ++last) {
      const matchain::Int128 cost = tables.cost(first, last);
      const matchain::Int128 worst = tables.worst(first, last);
      *counts++ = cost.low;
      *counts++ = static_cast<std::uint64_t>(cost.high);
      *counts++ = worst.low;
      *counts++ = static_cast<std::uint64_t>(worst.high);
      *cuts++ = first < last ? tables.cut(first, last) : 0;
    }
  }
}

MATCHAIN_EXPORT(matchain_tables_free) void TablesFree(HeldTables* held) { delete held; }
