// The library's calls: each takes what it needs from the caller's allocator (or malloc), gives
// back what the result does not hold, also when a callback throws, and reports a failure in the
// result rather than by throwing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chain/bracketing.h"
#include "chain/chain_dp.h"
#include "chain/chain_method.h"
#include "chain/count.h"
#include "chain/hu_shing.h"
#include "chain/progress.h"
#include "matchain/matchain.h"
#include "textio/decimal.h"

namespace matchain {

namespace internal {

// Turns a caller's dimension list into either a cheapest multiplication order or the full cost
// tables, each handed out in a result object that owns one memory block. Both calls narrow the
// dimensions to 32 bits, choose a solver, take scratch memory, run the solver with the caller's
// progress and stop callbacks, and then pass a single block on to the result. A scope-bound holder
// owns each block until that hand-over, so an early return or a thrown callback gives everything
// back. The results can be moved, and each remembers the release function and context that its
// block must go back through.
static_assert(kDpMatrixMost == kDpMatrixLimit);
// The limits under their two names are tied at compile time, so changing one without the other
// does not build.
static_assert(kHuShingMatrixMost == static_cast<std::int64_t>(kHuShingMaxMatrices));
static_assert(kChosenDpMatrixMost >= 1 && kChosenDpMatrixMost <= kDpMatrixMost);

// Reads a ChainDims in the type that it views.
struct DimensionsReader {
  // Calls `read(values, size)` with the values as the caller's type.
  template <typename Read>
  static auto Visit(const ChainDims& dims, const Read& read) {
    const std::size_t size = dims.size_;
    switch (dims.kind_) {
      case 0: return read(static_cast<const signed char*>(dims.data_), size);
      case 1: return read(static_cast<const unsigned char*>(dims.data_), size);
      case 2: return read(static_cast<const short*>(dims.data_), size);
      case 3: return read(static_cast<const unsigned short*>(dims.data_), size);
      case 4: return read(static_cast<const int*>(dims.data_), size);
      case 5: return read(static_cast<const unsigned*>(dims.data_), size);
      case 6: return read(static_cast<const long*>(dims.data_), size);
      case 7: return read(static_cast<const unsigned long*>(dims.data_), size);
      case 8: return read(static_cast<const long long*>(dims.data_), size);
      // The default takes the last kind, so that every path returns a value; a new kind needs its
      // own case above, or its data would be read as unsigned long long.
      default: return read(static_cast<const unsigned long long*>(dims.data_), size);
    }
  }
};

namespace {

Int128 Exact(const Count& count) { return {count.high(), count.low()}; }

// Gives a block back to the allocator that took it: the caller's release, or free.
void GiveBack(void (*release)(void*, void*), void* context, void* block) {
  // Slots emptied by Keep and results without a block arrive here as null, and the caller's
  // release is not called for them.
  if (block == nullptr) return;
  if (release != nullptr) {
    release(context, block);
  } else {
    std::free(block);
  }
}

// The caller's allocator, or malloc's.
class Memory {
 public:
  // The caller's pair is used only when both functions are set. With just one of them, malloc and
  // free serve instead, so a block is not taken by one allocator and given back to the other.
  explicit Memory(const OrderOptions& options)
      : allocate_(options.allocate != nullptr && options.release != nullptr ? options.allocate : nullptr),
        release_(allocate_ != nullptr ? options.release : nullptr),
        context_(options.memory_context) {}

  // A block of `count` T, or null.
  template <typename T>
  T* Take(std::size_t count) const {
    // Refuses a count whose size in bytes would wrap around, which would otherwise yield a block
    // far smaller than asked for.
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    // A count of 0 still asks for one element: malloc(0) may return null, and callers read null as
    // out of memory. The copy of an empty dimension list would otherwise fail that way.
    const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(T);
    return static_cast<T*>(allocate_ != nullptr ? allocate_(context_, bytes) : std::malloc(bytes));
  }
  void Give(void* block) const { GiveBack(release_, context_, block); }
  void (*release() const)(void*, void*) { return release_; }
  void* context() const { return context_; }

 private:
  // Must stay declared before release_, whose initializer reads allocate_; members are initialized
  // in the order of their declaration.
  void* (*allocate_)(void*, std::size_t);
  void (*release_)(void*, void*);
  void* context_;
};

// Gives back the blocks it holds when it goes, unless kept: on every way out, a thrown callback's
// included.
class Blocks {
 public:
  explicit Blocks(const Memory& memory) : memory_(memory) {}
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;
  ~Blocks() {
    for (std::size_t i = 0; i < size_; ++i) memory_.Give(blocks_[i]);
  }
  template <typename T>
  T* Take(std::size_t count) {
    T* const block = memory_.Take<T>(count);
    if (block != nullptr) blocks_[size_++] = block;
    return block;
  }
  // The block is the result's now.
  void Keep(const void* block) {
    for (std::size_t i = 0; i < size_; ++i) {
      // The emptied slot stays counted, and the destructor's call to GiveBack passes over its
      // null.
      if (blocks_[i] == block) blocks_[i] = nullptr;
    }
  }

 private:
  // A reference, so the Memory must be declared before its Blocks and outlive it.
  const Memory& memory_;
  // Take does not check this bound. OrderChain takes the most, three: the narrowed dimensions, the
  // result's block and the scratch. Code that takes more must keep within the slots.
  void* blocks_[4] = {};
  std::size_t size_ = 0;
};

// The caller's progress and stop, and whether it stopped the order.
struct Listener {
  const OrderOptions& options;
  bool stopped = false;

  static void Report(void* context, std::uint64_t done, std::uint64_t total) {
    const OrderOptions& options = static_cast<Listener*>(context)->options;
    if (options.progress != nullptr) options.progress(options.context, done, total);
  }
  static bool Stop(void* context) {
    auto* const listener = static_cast<Listener*>(context);
    const OrderOptions& options = listener->options;
    // The answer is latched: once the caller has said stop, a later false from its callback does
    // not undo it.
    if (options.stop != nullptr && options.stop(options.context)) listener->stopped = true;
    return listener->stopped;
  }
  // The hook carries this listener's address, so the listener must stay in place for as long as a
  // solver uses the hook.
  Progress hook() { return {&Report, this, &Stop}; }
};

// Cuts the text to 192 bytes and writes no terminating zero, so the returned size is the only mark
// of where the message ends.
std::size_t SetMessage(std::string_view text, char (&message)[192]) {
  const std::size_t size = std::min(text.size(), sizeof message);
  std::memcpy(message, text.data(), size);
  return size;
}

// The dimensions as the solvers take them, or the failure that they are not.
struct Narrowed {
  const std::int32_t* values = nullptr;
  std::size_t size = 0;
  ErrorCode code = ErrorCode::kNone;
  FailureWords words;

  std::span<const std::int32_t> view() const { return {values, size}; }
};

// The dimensions narrowed to 32 bits: the caller's own where they are 32-bit already, else a copy.
template <typename T>
Narrowed NarrowDims(const T* dims, std::size_t size, Blocks& blocks) {
  Narrowed narrow;
  narrow.size = size;
  for (std::size_t i = 0; i < size; ++i) {
    const T dim = dims[i];
    bool negative = false;
    if constexpr (std::is_signed_v<T>) negative = dim < 0;
    // The sign is tested first because the cast turns a negative value into a huge unsigned one,
    // which would then be reported as out of range rather than as negative.
    if (!negative && static_cast<std::uint64_t>(dim) <= INT32_MAX) continue;
    // The first dimension that is none: below 0, or past 32 bits.
    narrow.code = negative ? ErrorCode::kNegativeDimension : ErrorCode::kOutOfRange;
    narrow.words.Add("dimension ");
    // Messages count dimensions from 1: in {3, -1, 4} the fault is found at i = 1 and reported as
    // "dimension 2 is -1".
    narrow.words.Add(static_cast<std::int64_t>(i) + 1);
    narrow.words.Add(" is ");
    if (negative) {
      narrow.words.Add(static_cast<std::int64_t>(dim));
      narrow.words.Add(", a negative dimension");
    } else {
      // Goes through Decimal with a high half of 0, so that an unsigned value past INT64_MAX
      // prints in full instead of turning negative.
      narrow.words.Add(Decimal(0, static_cast<std::uint64_t>(dim)).text());
      narrow.words.Add(", outside the 32-bit range of a dimension");
    }
    return narrow;
  }
  // The test is on the type, not its width: a 32-bit type other than std::int32_t still takes the
  // copy.
  if constexpr (std::is_same_v<T, std::int32_t>) {
    narrow.values = dims;  // the caller's own
  } else {
    std::int32_t* const values = blocks.Take<std::int32_t>(size);
    if (values == nullptr) {
      narrow.code = ErrorCode::kOutOfMemory;
      narrow.words.Add("out of memory");
      return narrow;
    }
    // No cast here loses anything, since the loop above has already refused each value outside 0
    // ... INT32_MAX.
    for (std::size_t i = 0; i < size; ++i) values[i] = static_cast<std::int32_t>(dims[i]);
    narrow.values = values;
  }
  return narrow;
}

// A chain narrowed to the solvers' dimensions, with its solver; or why it is not.
struct Prepared {
  Narrowed dims;
  MethodChoice choice;

  bool ok() const { return dims.code == ErrorCode::kNone && choice.ok(); }
  // A failure of the dimensions goes first, because `choice` then still holds the answer for the
  // empty chain that Prepare tried.
  ErrorCode code() const { return dims.code != ErrorCode::kNone ? dims.code : choice.code(); }
  std::string_view message() const {
    return dims.code != ErrorCode::kNone ? dims.words.text() : choice.message();
  }
};

// Checks the method, then the dimensions, then the chain against the method. The dimensions
// returned may lie in a block that `blocks` holds, so they can be read only while it lives.
Prepared Prepare(const ChainDims& dims, Method method, Blocks& blocks) {
  Prepared prepared;
  // An unknown method fails before the dimensions are read.
  prepared.choice = ChooseMethod({}, method);
  if (prepared.choice.code() == ErrorCode::kUnknownMethod) return prepared;
  prepared.dims = DimensionsReader::Visit(dims, [&blocks](const auto* values, std::size_t size) {
    return NarrowDims(values, size, blocks);
  });
  if (prepared.dims.code == ErrorCode::kNone) prepared.choice = ChooseMethod(prepared.dims.view(), method);
  return prepared;
}

}  // namespace

}  // namespace internal

using namespace internal;

std::int32_t Version() noexcept { return MATCHAIN_VERSION; }

std::int64_t ChainDims::operator[](std::size_t i) const noexcept {
  return DimensionsReader::Visit(*this, [i](const auto* values, std::size_t) {
    const auto value = values[i];
    if constexpr (std::is_unsigned_v<std::remove_cvref_t<decltype(value)>>) {
      // An unsigned value past INT64_MAX reads as INT64_MAX, so 2^63 gives 2^63 - 1. NarrowDims
      // reads the caller's own type instead, and its message shows the true value.
      if (static_cast<std::uint64_t>(value) > INT64_MAX) return std::int64_t{INT64_MAX};
    }
    return static_cast<std::int64_t>(value);
  });
}

std::string_view MethodName(Method method) noexcept {
  switch (method) {
    case Method::kDp: return "dp";
    case Method::kHuShing: return "hu-shing";
    case Method::kChosen: return "chosen";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "";
}

CountText::CountText(Int128 value) noexcept {
  const Decimal decimal(value.high, value.low);
  size_ = decimal.text().size();
  std::memcpy(text_, decimal.text().data(), size_);
}

// --- ChainOrder

ChainOrder::ChainOrder() noexcept { Fail(ErrorCode::kNoResult, "no order: the result is empty"); }

// Starts as a complete empty order, because the assignment first clears what this object holds.
ChainOrder::ChainOrder(ChainOrder&& other) noexcept : ChainOrder() { *this = std::move(other); }

ChainOrder& ChainOrder::operator=(ChainOrder&& other) noexcept {
  // Without this test, a self-move would give back the block and then leave the order empty.
  if (this == &other) return *this;
  Clear();
  code_ = other.code_;
  method_ = other.method_;
  has_worst_ = other.has_worst_;
  matrices_ = other.matrices_;
  count_ = other.count_;
  left_to_right_ = other.left_to_right_;
  worst_ = other.worst_;
  count_text_ = other.count_text_;
  // Taking the pointer out leaves `other` without a block, so clearing it below frees nothing. The
  // cuts and the bracketing point into the block, whose address does not change, so the copied
  // views stay good.
  block_ = std::exchange(other.block_, nullptr);
  release_ = other.release_;
  memory_context_ = other.memory_context_;
  cuts_ = other.cuts_;
  bracketing_ = other.bracketing_;
  bracketing_size_ = other.bracketing_size_;
  std::memcpy(message_, other.message_, other.message_size_);
  message_size_ = other.message_size_;
  other.Clear();
  other.Fail(ErrorCode::kNoResult, "no order: the result was moved away");
  return *this;
}

ChainOrder::~ChainOrder() { Clear(); }

// Gives back the block and forgets the order: zeros and empty views.
void ChainOrder::Clear() noexcept {
  // Must run before the fields below are reset, since it needs the block's own release function
  // and context.
  internal::GiveBack(release_, memory_context_, block_);
  block_ = nullptr;
  release_ = nullptr;
  method_ = Method::kChosen;
  has_worst_ = false;
  matrices_ = 0;
  count_ = left_to_right_ = worst_ = Int128{};
  count_text_ = CountText(Int128{});
  cuts_ = nullptr;
  bracketing_ = nullptr;
  bracketing_size_ = 0;
}

void ChainOrder::Fail(ErrorCode code, std::string_view message) noexcept {
  // Clear leaves the code and the message alone, so both are set after it.
  Clear();
  code_ = code;
  message_size_ = SetMessage(message, message_);
}

ChainOrder OrderChain(ChainDims dims, const OrderOptions& options) {
  ChainOrder order;
  const Memory memory(options);
  Blocks blocks(memory);
  const Prepared prepared = Prepare(dims, options.method, blocks);
  if (!prepared.ok()) {
    order.Fail(prepared.code(), prepared.message());
    return order;
  }
  const std::span<const std::int32_t> chain = prepared.dims.view();
  const MethodChoice& choice = prepared.choice;
  const Solver solver = choice.solver();
  // Needs at least two dimensions, as n matrices have n + 1 of them. A single matrix gives n = 1
  // and no cuts.
  const auto n = static_cast<std::int64_t>(chain.size() - 1);
  const auto cut_count = static_cast<std::size_t>(n - 1);
  const bool wide = !FitsIn64Bits(chain);
  // Only the DP finds the costliest order; with another solver the request is dropped and the
  // result has no worst count.
  const bool worst = options.worst && solver == Solver::kDp;

  // The result's block: the cuts, then the bracketing. Each solver's scratch ends with room for
  // the 2n SubChains that writing the bracketing takes.
  const std::size_t cut_bytes = cut_count * sizeof(std::int32_t);
  const std::size_t pending_bytes = 2 * static_cast<std::size_t>(n) * sizeof(SubChain);
  constexpr std::size_t kAlign = alignof(SubChain);
  std::size_t tables_bytes = 0;
  std::size_t scratch_size = pending_bytes;
  if (solver == Solver::kDp) {
    // Rounds the tables' size up to the alignment of SubChain, whose array follows them: at an
    // alignment of 8, 101 bytes would become 104.
    tables_bytes = (DpTables::SizeFor(n, wide, worst) + kAlign - 1) / kAlign * kAlign;
    scratch_size = tables_bytes + pending_bytes;
  } else if (solver == Solver::kHuShing) {
    // Hu and Shing's workspace size is 0 where it would not fit in std::size_t.
    const std::size_t workspace_size = HuShingWorkspaceSize(static_cast<std::size_t>(n), wide);
    // The larger of the two, because the bracketing's stack reuses the workspace once the solver
    // is done. A size of 0 is passed on to mean that the memory cannot be had.
    scratch_size = workspace_size == 0 ? 0 : std::max(workspace_size, pending_bytes);
  }
  // A scratch size of 0 must be caught here, as Take would turn it into a one-byte block. The cuts
  // come first for their alignment, and characters can start anywhere: 6 matrices have 5 cuts, so
  // the bracketing starts at byte 20.
  auto* const block = scratch_size == 0 ? nullptr : blocks.Take<unsigned char>(cut_bytes + BracketingSize(n));
  auto* const scratch = block == nullptr ? nullptr : blocks.Take<std::byte>(scratch_size);
  if (scratch == nullptr) {
    order.Fail(ErrorCode::kOutOfMemory, "out of memory");
    return order;
  }
  const std::span<std::int32_t> cuts(reinterpret_cast<std::int32_t*>(block), cut_count);
  Listener listener{options};
  const Progress hook = listener.hook();
  bool whole = true;  // the DP's cuts make a bracketing
  // For the DP this lies behind the tables, which PreorderCuts reads while it is given this space.
  // For the other solvers it starts at the scratch's first byte and overlaps Hu and Shing's
  // workspace, so it may be written only after that solver returns.
  const std::span<SubChain> pending(reinterpret_cast<SubChain*>(scratch + tables_bytes),
                                    2 * static_cast<std::size_t>(n));
  // Stays 0 when the chain is cut at a zero dimension, which is that order's true cost.
  Count count{0};
  Count costliest{0};
  if (solver == Solver::kHuShing) {
    const std::span<std::byte> workspace(scratch, scratch_size);
    count = wide ? OrderByHuShing<Count>(chain, workspace, cuts, hook)
                 : OrderByHuShing<std::int64_t>(chain, workspace, cuts, hook);
  } else if (solver == Solver::kAcrossZero) {
    CutAcrossZero(choice.zero(), cuts);
    hook.Tell(1, 1);
  } else {
    DpTables tables(n, wide, worst, scratch);
    tables.Fill(chain, hook);
    // After a stop the tables are not read, as they need not be complete.
    if (!listener.stopped) {
      whole = PreorderCuts(static_cast<std::int32_t>(n),
                           [&tables](std::int64_t first, std::int64_t last) { return tables.cut(first, last); },
                           cuts, pending);
      count = tables.cost(1, n);
      if (worst) costliest = tables.worst(1, n);
    }
  }
  // Checked once for all solvers, before the cuts are used, since a stopped solver's cuts need not
  // form an order.
  if (listener.stopped) {
    order.Fail(ErrorCode::kStopped, "stopped");
    return order;
  }
  char* const text = reinterpret_cast<char*>(block + cut_bytes);
  // A size of 0 stands for cuts that do not form a bracketing, whether PreorderCuts or
  // WriteBracketing found it.
  const std::size_t size = whole ? WriteBracketing(cuts, text, pending) : 0;
  if (size == 0) {
    order.Fail(ErrorCode::kInternalFault, "internal fault: the order found is not a bracketing");
    return order;
  }
  // Comes after the last failure, as from here the block belongs to the order. The scratch and any
  // narrowed copy still go back when `blocks` goes.
  blocks.Keep(block);
  order.code_ = ErrorCode::kNone;
  order.message_size_ = 0;
  order.block_ = block;
  // Null when malloc served, which makes GiveBack call free. A caller's release and context must
  // stay usable until the result is gone.
  order.release_ = memory.release();
  order.memory_context_ = memory.context();
  order.method_ = choice.method();
  order.count_ = Exact(count);
  order.has_worst_ = worst;
  order.worst_ = Exact(costliest);
  order.cuts_ = cuts.data();
  order.bracketing_ = text;
  order.bracketing_size_ = size;
  order.matrices_ = n;
  // Reads the narrowed dimensions, so it has to run while `blocks` still holds their copy.
  order.left_to_right_ = Exact(LeftToRight(chain));
  order.count_text_ = CountText(order.count_);
  return order;
}

// --- ChainTables

ChainTables::ChainTables() noexcept { Fail(ErrorCode::kNoResult, "no tables: the result is empty"); }

ChainTables::ChainTables(ChainTables&& other) noexcept : ChainTables() { *this = std::move(other); }

ChainTables& ChainTables::operator=(ChainTables&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  code_ = other.code_;
  matrices_ = other.matrices_;
  wide_ = other.wide_;
  // As with an order, the table pointers lead into this block and stay good when it changes owner.
  block_ = std::exchange(other.block_, nullptr);
  release_ = other.release_;
  memory_context_ = other.memory_context_;
  cost_ = other.cost_;
  worst_ = other.worst_;
  cut_ = other.cut_;
  std::memcpy(message_, other.message_, other.message_size_);
  message_size_ = other.message_size_;
  other.Clear();
  other.Fail(ErrorCode::kNoResult, "no tables: the result was moved away");
  return *this;
}

ChainTables::~ChainTables() { Clear(); }

void ChainTables::Clear() noexcept {
  internal::GiveBack(release_, memory_context_, block_);
  block_ = nullptr;
  release_ = nullptr;
  matrices_ = 0;
  wide_ = false;
  cost_ = worst_ = nullptr;
  cut_ = nullptr;
}

void ChainTables::Fail(ErrorCode code, std::string_view message) noexcept {
  Clear();
  code_ = code;
  message_size_ = SetMessage(message, message_);
}

namespace {

// Cell (first, last) of the tables of n matrices, which lie row after row from (1, 1).
std::size_t CellOf(std::int64_t n, std::int64_t first, std::int64_t last) {
  // Row `first` starts after the n, n - 1, ... cells of the rows above it. With n = 6, cell (3, 5)
  // is 2 * 7 - 2 * 3 / 2 + 2 = 13: rows 1 and 2 hold 6 + 5 = 11 cells, and it is two further on.
  return static_cast<std::size_t>((first - 1) * (n + 1) - (first - 1) * first / 2 + (last - first));
}

// `wide` must be the width that the table was filled with, as it sets both the type read and the
// cell's stride.
Int128 CountAt(const void* table, bool wide, std::size_t cell) {
  return wide ? Exact(static_cast<const Count*>(table)[cell])
              : Exact(Count{static_cast<const std::int64_t*>(table)[cell]});
}

}  // namespace

Int128 ChainTables::CostAt(std::int64_t first, std::int64_t last) const noexcept {
  // A range outside the tables gives 0, the same value as a single matrix's cost, so the result
  // alone does not tell them apart.
  if (!Holds(first, last)) return {};
  return CountAt(cost_, wide_, CellOf(matrices_, first, last));
}

Int128 ChainTables::WorstAt(std::int64_t first, std::int64_t last) const noexcept {
  if (!Holds(first, last) || worst_ == nullptr) return {};
  return CountAt(worst_, wide_, CellOf(matrices_, first, last));
}

std::int32_t ChainTables::CutAt(std::int64_t first, std::int64_t last) const noexcept {
  // A single matrix has no cut, so its cell is not read and 0 is returned.
  if (!Holds(first, last) || first == last) return 0;
  return cut_[CellOf(matrices_, first, last)];
}

ChainTables TablesOf(ChainDims dims, const OrderOptions& options) {
  ChainTables tables;
  const Memory memory(options);
  Blocks blocks(memory);
  // Asks for the DP whatever options.method says, since only the DP fills tables; its limit on the
  // chain's length therefore applies.
  const Prepared prepared = Prepare(dims, Method::kDp, blocks);
  if (!prepared.ok()) {
    tables.Fail(prepared.code(), prepared.message());
    return tables;
  }
  const std::span<const std::int32_t> chain = prepared.dims.view();
  const auto n = static_cast<std::int64_t>(chain.size() - 1);
  const bool wide = !FitsIn64Bits(chain);
  // One block holds all the tables and becomes the result's whole, unlike in OrderChain, where the
  // tables are scratch.
  void* const block = blocks.Take<unsigned char>(DpTables::SizeFor(n, wide, options.worst));
  if (block == nullptr) {
    tables.Fail(ErrorCode::kOutOfMemory, "out of memory");
    return tables;
  }
  Listener listener{options};
  DpTables filled(n, wide, options.worst, block);
  filled.Fill(chain, listener.hook());
  // Leaves before Keep, so the partly filled block goes back with `blocks`.
  if (listener.stopped) {
    tables.Fail(ErrorCode::kStopped, "stopped");
    return tables;
  }
  blocks.Keep(block);
  tables.code_ = ErrorCode::kNone;
  tables.message_size_ = 0;
  tables.matrices_ = n;
  tables.wide_ = wide;
  tables.block_ = block;
  tables.release_ = memory.release();
  tables.memory_context_ = memory.context();
  // These pointers lead into `block`, not into `filled`, and so outlast this function.
  tables.cost_ = filled.cost_table();
  tables.worst_ = filled.worst_table();
  tables.cut_ = filled.cut_table();
  return tables;
}

}  // namespace matchain
