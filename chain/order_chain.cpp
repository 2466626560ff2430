// The library's calls: each takes what it needs with malloc, gives back what the result does not
// hold, and reports a failure in the result rather than by throwing.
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

static_assert(kDpMatrixMost == kDpMatrixLimit);
static_assert(kHuShingMatrixMost == static_cast<std::int64_t>(kHuShingMaxMatrices));
static_assert(static_cast<std::int32_t>(ErrorCode::kTooFewDimensions) == kCodeTooFewDimensions);
static_assert(static_cast<std::int32_t>(ErrorCode::kPastLimit) == kCodePastLimit);
static_assert(static_cast<std::int32_t>(ErrorCode::kOutOfMemory) == kCodeNoMemory);
static_assert(static_cast<std::int32_t>(ErrorCode::kInternalFault) == kCodeInternalFault);

namespace {

Int128 Exact(const Count& count) { return {count.high(), count.low()}; }

// A block of `count` T from malloc, or null; freed by Free.
template <typename T>
T* Take(std::size_t count) {
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  return static_cast<T*>(std::malloc(std::max<std::size_t>(count, 1) * sizeof(T)));
}

// Frees the blocks it holds when it goes.
class Blocks {
 public:
  Blocks() = default;
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;
  ~Blocks() {
    for (std::size_t i = 0; i < size_; ++i) std::free(blocks_[i]);
  }
  template <typename T>
  T* Take(std::size_t count) {
    T* const block = matchain::Take<T>(count);
    if (block != nullptr) blocks_[size_++] = block;
    return block;
  }

 private:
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
    if (options.stop != nullptr && options.stop(options.context)) listener->stopped = true;
    return listener->stopped;
  }
  Progress hook() { return {&Report, this, &Stop}; }
};

std::size_t SetMessage(std::string_view text, char (&message)[192]) {
  const std::size_t size = std::min(text.size(), sizeof message);
  std::memcpy(message, text.data(), size);
  return size;
}

// The dimensions as the solvers take them, or the failure that they are not.
struct Dims {
  std::int32_t* values = nullptr;
  std::size_t size = 0;
  ErrorCode code = ErrorCode::kNone;
  FailureWords words;

  std::span<const std::int32_t> view() const { return {values, size}; }
};

Dims NarrowDims(std::span<const std::int64_t> dims, Blocks& blocks) {
  Dims narrow;
  narrow.size = dims.size();
  for (std::size_t i = 0; i < dims.size(); ++i) {
    if (dims[i] < INT32_MIN || dims[i] > INT32_MAX) {
      narrow.code = ErrorCode::kOutOfRange;
      narrow.words.Add("dimension ");
      narrow.words.Add(static_cast<std::int64_t>(i) + 1);
      narrow.words.Add(" is ");
      narrow.words.Add(dims[i]);
      narrow.words.Add(", outside the 32-bit range of a dimension");
      return narrow;
    }
  }
  narrow.values = blocks.Take<std::int32_t>(dims.size());
  if (narrow.values == nullptr) {
    narrow.code = ErrorCode::kOutOfMemory;
    narrow.words.Add("out of memory");
    return narrow;
  }
  for (std::size_t i = 0; i < dims.size(); ++i) narrow.values[i] = static_cast<std::int32_t>(dims[i]);
  return narrow;
}

// A chain narrowed to the solvers' dimensions, with its method; or why it is not.
struct Prepared {
  Dims dims;
  MethodChoice choice;

  bool ok() const { return dims.code == ErrorCode::kNone && choice.ok(); }
  ErrorCode code() const {
    return dims.code != ErrorCode::kNone ? dims.code : static_cast<ErrorCode>(choice.code());
  }
  std::string_view message() const {
    return dims.code != ErrorCode::kNone ? dims.words.text() : choice.message();
  }
};

Prepared Prepare(std::span<const std::int64_t> dims, ChainAlgorithm algorithm, Blocks& blocks) {
  Prepared prepared{NarrowDims(dims, blocks), {}};
  if (prepared.dims.code == ErrorCode::kNone) prepared.choice = ChooseMethod(prepared.dims.view(), algorithm);
  return prepared;
}

ChainAlgorithm AlgorithmOf(Method method) {
  switch (method) {
    case Method::kDp: return ChainAlgorithm::kDp;
    case Method::kHuShing: return ChainAlgorithm::kHuShing;
    case Method::kChosen: break;
  }
  return ChainAlgorithm::kChosen;
}

}  // namespace

std::string_view MethodName(Method method) {
  switch (method) {
    case Method::kDp: return "dp";
    case Method::kHuShing: return "hu-shing";
    case Method::kChosen: break;
  }
  return "chosen";
}

CountText::CountText(Int128 value) {
  const Decimal decimal(value.high, value.low);
  size_ = decimal.text().size();
  std::memcpy(text_, decimal.text().data(), size_);
}

// --- ChainOrder

ChainOrder::ChainOrder() = default;

ChainOrder::ChainOrder(ChainOrder&& other) noexcept : ChainOrder() { *this = std::move(other); }

ChainOrder& ChainOrder::operator=(ChainOrder&& other) noexcept {
  if (this == &other) return *this;
  std::free(block_);
  code_ = other.code_;
  method_ = other.method_;
  matrices_ = other.matrices_;
  count_ = other.count_;
  left_to_right_ = other.left_to_right_;
  worst_ = other.worst_;
  count_text_ = other.count_text_;
  block_ = std::exchange(other.block_, nullptr);
  cuts_ = std::exchange(other.cuts_, nullptr);
  bracketing_ = std::exchange(other.bracketing_, nullptr);
  bracketing_size_ = std::exchange(other.bracketing_size_, 0);
  std::memcpy(message_, other.message_, other.message_size_);
  message_size_ = other.message_size_;
  other.matrices_ = 0;
  return *this;
}

ChainOrder::~ChainOrder() { std::free(block_); }

void ChainOrder::Fail(ErrorCode code, std::string_view message) {
  code_ = code;
  message_size_ = SetMessage(message, message_);
}

ChainOrder OrderChain(std::span<const std::int64_t> dims, const OrderOptions& options) {
  ChainOrder order;
  Blocks blocks;
  const Prepared prepared = Prepare(dims, AlgorithmOf(options.method), blocks);
  if (!prepared.ok()) {
    order.Fail(prepared.code(), prepared.message());
    return order;
  }
  const std::span<const std::int32_t> chain = prepared.dims.view();
  const MethodChoice& choice = prepared.choice;
  const auto n = static_cast<std::int64_t>(chain.size() - 1);
  const auto cut_count = static_cast<std::size_t>(n - 1);
  const bool wide = !FitsIn64Bits(chain);

  // The result's block: the cuts, then the bracketing. Each method's scratch ends with room for
  // the 2n SubChains that writing the bracketing takes.
  const std::size_t cut_bytes = cut_count * sizeof(std::int32_t);
  const std::size_t pending_bytes = 2 * static_cast<std::size_t>(n) * sizeof(SubChain);
  constexpr std::size_t kAlign = alignof(SubChain);
  const std::size_t tables_bytes = (DpTables::SizeFor(n, wide) + kAlign - 1) / kAlign * kAlign;
  // Hu and Shing's workspace size is 0 where it would not fit in std::size_t.
  const std::size_t workspace_size = HuShingWorkspaceSize(static_cast<std::size_t>(n), wide);
  std::size_t scratch_size = tables_bytes + pending_bytes;
  if (choice.hu_shing()) scratch_size = workspace_size == 0 ? 0 : std::max(workspace_size, pending_bytes);
  auto* const block = scratch_size == 0 ? nullptr : Take<unsigned char>(cut_bytes + BracketingSize(n));
  auto* const scratch = block == nullptr ? nullptr : blocks.Take<std::byte>(scratch_size);
  if (scratch == nullptr) {
    std::free(block);
    order.Fail(ErrorCode::kOutOfMemory, "out of memory");
    return order;
  }
  const std::span<std::int32_t> cuts(reinterpret_cast<std::int32_t*>(block), cut_count);
  Listener listener{options};
  const Progress hook = listener.hook();
  bool whole = true;  // the DP's cuts make a bracketing
  const std::span<SubChain> pending(
      reinterpret_cast<SubChain*>(choice.hu_shing() ? scratch : scratch + tables_bytes),
      2 * static_cast<std::size_t>(n));
  if (choice.hu_shing()) {
    const std::span<std::byte> workspace(scratch, scratch_size);
    order.count_ = Exact(wide ? OrderByHuShing<Count>(chain, workspace, cuts, hook)
                              : OrderByHuShing<std::int64_t>(chain, workspace, cuts, hook));
    order.method_ = Method::kHuShing;
  } else {
    DpTables tables(n, wide, scratch);
    tables.Fill(chain, hook);
    if (!listener.stopped) {
      whole = PreorderCuts(static_cast<std::int32_t>(n),
                           [&tables](std::int64_t first, std::int64_t last) { return tables.cut(first, last); },
                           cuts, pending);
      order.count_ = Exact(tables.cost(1, n));
      order.worst_ = Exact(tables.worst(1, n));
    }
    order.method_ = Method::kDp;
  }
  if (listener.stopped) {
    std::free(block);
    order.Fail(ErrorCode::kStopped, "stopped");
    return order;
  }
  char* const text = reinterpret_cast<char*>(block + cut_bytes);
  const std::size_t size = whole ? WriteBracketing(cuts, text, pending) : 0;
  if (size == 0) {
    std::free(block);
    order.Fail(ErrorCode::kInternalFault, "internal fault: the order found is not a bracketing");
    return order;
  }
  order.block_ = block;
  order.cuts_ = cuts.data();
  order.bracketing_ = text;
  order.bracketing_size_ = size;
  order.matrices_ = n;
  order.left_to_right_ = Exact(LeftToRight(chain));
  order.count_text_ = CountText(order.count_);
  return order;
}

// --- ChainTables

ChainTables::ChainTables() = default;

ChainTables::ChainTables(ChainTables&& other) noexcept : ChainTables() { *this = std::move(other); }

ChainTables& ChainTables::operator=(ChainTables&& other) noexcept {
  if (this == &other) return *this;
  std::free(block_);
  code_ = other.code_;
  matrices_ = std::exchange(other.matrices_, 0);
  wide_ = other.wide_;
  block_ = std::exchange(other.block_, nullptr);
  std::memcpy(message_, other.message_, other.message_size_);
  message_size_ = other.message_size_;
  return *this;
}

ChainTables::~ChainTables() { std::free(block_); }

void ChainTables::Fail(ErrorCode code, std::string_view message) {
  code_ = code;
  message_size_ = SetMessage(message, message_);
}

Int128 ChainTables::cost(std::int64_t first, std::int64_t last) const {
  return Exact(DpTables(matrices_, wide_, block_).cost(first, last));
}

Int128 ChainTables::worst(std::int64_t first, std::int64_t last) const {
  return Exact(DpTables(matrices_, wide_, block_).worst(first, last));
}

std::int32_t ChainTables::cut(std::int64_t first, std::int64_t last) const {
  return DpTables(matrices_, wide_, block_).cut(first, last);
}

ChainTables TablesOf(std::span<const std::int64_t> dims, const OrderOptions& options) {
  ChainTables tables;
  Blocks blocks;
  const Prepared prepared = Prepare(dims, ChainAlgorithm::kDp, blocks);
  if (!prepared.ok()) {
    tables.Fail(prepared.code(), prepared.message());
    return tables;
  }
  const std::span<const std::int32_t> chain = prepared.dims.view();
  const auto n = static_cast<std::int64_t>(chain.size() - 1);
  const bool wide = !FitsIn64Bits(chain);
  void* const block = Take<unsigned char>(DpTables::SizeFor(n, wide));
  if (block == nullptr) {
    tables.Fail(ErrorCode::kOutOfMemory, "out of memory");
    return tables;
  }
  Listener listener{options};
  DpTables(n, wide, block).Fill(chain, listener.hook());
  if (listener.stopped) {
    std::free(block);
    tables.Fail(ErrorCode::kStopped, "stopped");
    return tables;
  }
  tables.matrices_ = n;
  tables.wide_ = wide;
  tables.block_ = block;
  return tables;
}

}  // namespace matchain
