// The library's results at their edges: what a move carries and leaves, what memory a call keeps,
// what it gives when memory runs out, Hu and Shing's reports and stops on chains long enough for
// them to differ, and the limits and codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>
#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif

#include "chain/chain_method.h"
#include "matchain/matchain.h"
#include "tests/support/chain_judge.h"

#if defined(__SANITIZE_ADDRESS__)
#define MATCHAIN_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MATCHAIN_TEST_SANITIZED 1
#endif
#endif

namespace matchain {
namespace {

constexpr std::int64_t kMost = INT32_MAX;
const std::vector<std::int64_t> kTextbook = {30, 35, 15, 5, 10, 20, 25};

std::vector<std::int64_t> Wide(const std::vector<std::int32_t>& dims) { return {dims.begin(), dims.end()}; }

// Whether this process runs under valgrind, which takes every allocation itself.
bool UnderValgrind() {
  const char* const preload = std::getenv("LD_PRELOAD");
  return preload != nullptr && std::string(preload).find("vgpreload") != std::string::npos;
}

// "high:low" of a count.
std::string Text(Int128 value) {
  std::string text = std::to_string(value.high);
  text += ':';
  text += std::to_string(value.low);
  return text;
}

// `text` with each of `parts` after a "|".
template <typename... Parts>
void Add(std::string& text, const Parts&... parts) {
  ((text += '|', text += parts), ...);
}

// Everything that a caller can read of an order, as one text, to compare two orders whole.
std::string Whole(const ChainOrder& order) {
  std::string text = std::to_string(static_cast<long long>(order.error_code()));
  Add(text, order.error_message());
  if (!order.ok()) return text;
  Add(text, MethodName(order.method()), std::to_string(order.matrices()), Text(order.count()), order.count_text(),
      order.bracketing(), Text(order.left_to_right()), order.has_worst() ? Text(order.worst()) : "none", "");
  for (const std::int32_t cut : order.cuts()) {
    text += std::to_string(static_cast<long long>(cut));
    text += ',';
  }
  return text;
}

// The orders that a move must carry whole: each method's, and failures with messages of
// different lengths.
struct Made {
  const char* name;
  std::function<ChainOrder()> make;
};
const Made kOrders[] = {
    {"the DP's textbook order", [] { return OrderChain(kTextbook, Method::kDp); }},
    {"Hu and Shing's textbook order", [] { return OrderChain(kTextbook, Method::kHuShing); }},
    {"a count past 64 bits", [] { return OrderChain(std::vector<std::int64_t>{kMost, kMost, kMost, kMost}); }},
    {"one matrix", [] { return OrderChain(std::vector<std::int64_t>{2, 3}); }},
    {"too few dimensions", [] { return OrderChain(std::vector<std::int64_t>{7}); }},
    {"a dimension past 32 bits", [] { return OrderChain(std::vector<std::int64_t>{3, kMost + 1}); }},
};

TEST(ChainOrderMoveTest, CarriesEveryPartOfAnOrderOrAFailureAndLeavesNothingBehind) {
  for (const Made& made : kOrders) {
    SCOPED_TRACE(made.name);
    const std::string expected = Whole(made.make());
    ChainOrder source = made.make();
    const ChainOrder constructed = std::move(source);
    EXPECT_EQ(Whole(constructed), expected);
    EXPECT_TRUE(source.cuts().empty());  // NOLINT(bugprone-use-after-move): what a move leaves
    EXPECT_TRUE(source.bracketing().empty());
    for (const Made& held : kOrders) {
      SCOPED_TRACE(std::string("assigned over ") + held.name);
      ChainOrder target = held.make();
      ChainOrder from = made.make();
      target = std::move(from);
      EXPECT_EQ(Whole(target), expected);
      EXPECT_TRUE(from.cuts().empty());  // NOLINT(bugprone-use-after-move)
    }
    ChainOrder same = made.make();
    ChainOrder& alias = same;
    same = std::move(alias);
    EXPECT_EQ(Whole(same), expected);
  }
}

// Everything that a caller can read of the tables, as one text.
std::string Whole(const ChainTables& tables) {
  std::string text = std::to_string(static_cast<long long>(tables.error_code()));
  Add(text, tables.error_message());
  if (!tables.ok()) return text;
  const std::int64_t n = tables.matrices();
  Add(text, std::to_string(n));
  for (std::int64_t first = 1; first <= n; ++first) {
    for (std::int64_t last = first; last <= n; ++last) {
      Add(text, Text(tables.cost(first, last)), tables.has_worst() ? Text(tables.worst(first, last)) : "none");
      if (first < last) Add(text, std::to_string(static_cast<long long>(tables.cut(first, last))));
    }
  }
  return text;
}

TEST(ChainTablesMoveTest, CarriesTablesOfEitherWidthOrAFailure) {
  const std::vector<std::vector<std::int64_t>> chains = {
      kTextbook, {kMost, kMost, kMost, kMost}, {5}, {3, kMost + 1}, std::vector<std::int64_t>(2002, 2)};
  for (const auto& chain : chains) {
    const std::string expected = Whole(TablesOf(chain));
    SCOPED_TRACE(expected.substr(0, 60));
    ChainTables source = TablesOf(chain);
    const ChainTables constructed = std::move(source);
    EXPECT_EQ(Whole(constructed), expected);
    for (const auto& held : chains) {
      ChainTables target = TablesOf(held);
      ChainTables from = TablesOf(chain);
      target = std::move(from);
      EXPECT_EQ(Whole(target), expected);
    }
  }
  // 2 (2^31 - 1)^3: a 128-bit count, read as one after the move.
  ChainTables wide = TablesOf(std::vector<std::int64_t>{kMost, kMost, kMost, kMost});
  const ChainTables moved = std::move(wide);
  const CountText count(moved.cost(1, 3));
  EXPECT_EQ(count.text(), "19807040600895968300706562046");
}

// The bytes that malloc has handed out and not had back, where the C library can say.
std::optional<std::size_t> HeapInUse() {
#if defined(__GLIBC__) && !defined(MATCHAIN_TEST_SANITIZED)
  if (UnderValgrind()) return std::nullopt;  // memcheck finds leaks itself
  return mallinfo2().uordblks;
#else
  return std::nullopt;
#endif
}

// Orders made again and again, and assigned over one another, keep no memory: what the heap holds
// after 2,000 of them is what it held after the first.
TEST(OrderChainMemoryTest, AnOrderKeepsNoMemoryOnceGoneOrAssignedOver) {
  if (!HeapInUse()) GTEST_SKIP() << "this C library does not say what its heap holds";
  std::mt19937 random(30);
  const std::vector<std::int64_t> chain = Wide(judge::RandomDims(random, 30, 1, 100));
  struct Case {
    const char* name;
    std::function<void(ChainOrder&)> step;
  };
  const Case cases[] = {
      {"made and let go", [&](ChainOrder&) { static_cast<void>(OrderChain(chain)); }},
      {"assigned over by Hu and Shing's", [&](ChainOrder& held) { held = OrderChain(chain, Method::kHuShing); }},
      {"assigned over by the DP's", [&](ChainOrder& held) { held = OrderChain(chain, Method::kDp); }},
      {"tables made and let go", [&](ChainOrder&) { static_cast<void>(TablesOf(chain)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainOrder held = OrderChain(chain);
    c.step(held);
    const std::size_t before = *HeapInUse();
    for (int i = 0; i < 2000; ++i) c.step(held);
    EXPECT_LE(*HeapInUse(), before + 4096) << "from " << before;
  }
}

#if defined(__linux__) && defined(__x86_64__) && !defined(MATCHAIN_TEST_SANITIZED)
#define MATCHAIN_TEST_ADDRESS_LIMITS 1

// The address space that this process maps now.
std::size_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Ends the process with what `body` returns (0 ... 255), allowed to map `extra` bytes more than it
// maps now. malloc maps each block of a megabyte or more by itself, and gives it back when freed.
[[noreturn]] void ExitUnderAddressLimit(std::size_t extra, const std::function<int()>& body) {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = AddressSpace() + extra;
  setrlimit(RLIMIT_AS, &limit);
  _exit(body());
}

// `body` gives `code` in a fresh process under the limit: the test's binary started again, which
// runs the test as far as here, so that no memory freed by earlier tests is there to reuse.
#define EXPECT_UNDER_ADDRESS_LIMIT(extra, body, code)                        \
  do {                                                                      \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                         \
    EXPECT_EXIT(ExitUnderAddressLimit(extra, body), testing::ExitedWithCode(code), ""); \
  } while (false)

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The code of a failed order, or 1 for a failure that does not say "out of memory"; 0 when ok.
template <typename Result>
int CodeOf(const Result& result) {
  if (!result.ok() && result.error_message() != "out of memory") return 1;
  return static_cast<int>(result.error_code());
}

// Each block a call takes can be refused: the call fails with kOutOfMemory, says so, and keeps
// nothing.
TEST(OrderChainMemoryTest, EachRefusedBlockIsOutOfMemory) {
  if (UnderValgrind()) GTEST_SKIP() << "valgrind maps its own address space";
  std::mt19937 random(203);
  // The narrowed copy of 10^7 dimensions (40 MB) is the first block, past the limit.
  const std::vector<std::int64_t> ten_million(10'000'001, 7);
  EXPECT_UNDER_ADDRESS_LIMIT(16 * kMiB, [&] { return CodeOf(OrderChain(ten_million, Method::kHuShing)); }, 203);
  EXPECT_UNDER_ADDRESS_LIMIT(16 * kMiB, [&] { return CodeOf(OrderChain(ten_million, Method::kDp)); }, 203);
  // 2 * 10^6 matrices: the dimensions and the result's block fit, Hu and Shing's workspace
  // (over 140 MB) does not. Three such failures leave the address space as it was.
  const std::vector<std::int64_t> two_million = Wide(judge::RandomDims(random, 2'000'000, 1, 1000));
  EXPECT_UNDER_ADDRESS_LIMIT(64 * kMiB, [&] { return CodeOf(OrderChain(two_million, Method::kHuShing)); }, 203);
  EXPECT_UNDER_ADDRESS_LIMIT(64 * kMiB,
                              [&] {
                                const std::size_t before = AddressSpace();
                                for (int i = 0; i < 3; ++i) {
                                  if (CodeOf(OrderChain(two_million, Method::kHuShing)) != 203) return 1;
                                }
                                return AddressSpace() <= before + 4 * kMiB ? 0 : 2;
                              },
                             0);
  // The DP's tables of 2,000 matrices of 128-bit counts take 36 MB, 68 MB with the costliest
  // counts.
  const std::vector<std::int64_t> widest(2001, kMost);
  OrderOptions worst;
  worst.method = Method::kDp;
  worst.worst = true;
  EXPECT_UNDER_ADDRESS_LIMIT(24 * kMiB, [&] { return CodeOf(TablesOf(widest)); }, 203);
  EXPECT_UNDER_ADDRESS_LIMIT(24 * kMiB, [&] { return CodeOf(OrderChain(widest, Method::kDp)); }, 203);
  EXPECT_UNDER_ADDRESS_LIMIT(48 * kMiB, [&] { return CodeOf(TablesOf(widest, worst)); }, 203);
  EXPECT_UNDER_ADDRESS_LIMIT(48 * kMiB, [&] { return CodeOf(OrderChain(widest, worst)); }, 203);
}

// Hu and Shing's workspace is sized for the counts' width: 2 * 10^6 matrices of 64-bit counts are
// ordered where the workspace of 128-bit ones (about 60 MB more) would not fit.
TEST(OrderChainMemoryTest, HuShingTakesTheWorkspaceOfItsCountsWidth) {
  if (UnderValgrind()) GTEST_SKIP() << "valgrind maps its own address space";
  std::mt19937 random(72);
  const std::vector<std::int64_t> chain = Wide(judge::RandomDims(random, 2'000'000, 1, 1000));
  EXPECT_UNDER_ADDRESS_LIMIT(210 * kMiB, [&] { return CodeOf(OrderChain(chain, Method::kHuShing)); }, 0);
  std::vector<std::int64_t> wide = chain;
  wide[0] = kMost;  // now the counts need 128 bits, and the workspace no longer fits
  EXPECT_UNDER_ADDRESS_LIMIT(210 * kMiB, [&] { return CodeOf(OrderChain(wide, Method::kHuShing)); }, 203);
}
#endif

// A listener that keeps each report and stops the order at the report it is told to.
struct Listener {
  std::vector<std::uint64_t> done;
  std::uint64_t total = 0;
  std::size_t stop_at = 0;  // 0: never

  OrderOptions options(Method method) {
    OrderOptions o;
    o.method = method;
    o.progress = [](void* context, std::uint64_t done_now, std::uint64_t total_now) {
      auto* const self = static_cast<Listener*>(context);
      self->done.push_back(done_now);
      self->total = total_now;
    };
    o.stop = [](void* context) {
      auto* const self = static_cast<Listener*>(context);
      return self->done.size() == self->stop_at;
    };
    o.context = this;
    return o;
  }
};

// A stop at any report ends Hu and Shing's order there, in its sweep and in its rebuilding alike:
// no report comes after it.
TEST(HuShingReportsTest, AStopAtAnyReportIsTheLast) {
  std::mt19937 random(93);
  const std::vector<std::int64_t> chain = Wide(judge::RandomDims(random, 300'000, 1, 1000));
  Listener whole;
  ASSERT_TRUE(OrderChain(chain, whole.options(Method::kHuShing)).ok());
  ASSERT_GE(whole.done.size(), 8u);
  for (std::size_t stop_at = 1; stop_at < whole.done.size(); ++stop_at) {
    SCOPED_TRACE(stop_at);
    Listener stopping;
    stopping.stop_at = stop_at;
    const ChainOrder stopped = OrderChain(chain, stopping.options(Method::kHuShing));
    EXPECT_EQ(stopped.error_code(), ErrorCode::kStopped);
    EXPECT_EQ(stopped.error_message(), "stopped");
    EXPECT_EQ(stopping.done.size(), stop_at);
  }
}

// The header's promise: at most 257 reports, 2^16 steps or more apart, the last with done ==
// total. 150,000 and 10^6 matrices report at the least step, 10^7 past 256 of them.
TEST(HuShingReportsTest, AtMost257ReportsEach65536StepsOrMoreApart) {
  std::mt19937 random(257);
  std::vector<std::size_t> sizes = {150'000};
  if (!UnderValgrind()) sizes.push_back(1'000'000);
#if defined(MATCHAIN_TEST_ADDRESS_LIMITS)
  if (!UnderValgrind()) sizes.push_back(10'000'000);  // 1 GB and a second; not under emulators
#endif
  for (const std::size_t matrices : sizes) {
    SCOPED_TRACE(matrices);
    const std::vector<std::int64_t> chain = Wide(judge::RandomDims(random, matrices, 1, 1000));
    Listener listener;
    ASSERT_TRUE(OrderChain(chain, listener.options(Method::kHuShing)).ok());
    ASSERT_GE(listener.done.size(), 2u);
    EXPECT_LE(listener.done.size(), 257u);
    EXPECT_EQ(listener.done.back(), listener.total);
    for (std::size_t i = 1; i + 1 < listener.done.size(); ++i) {
      EXPECT_GE(listener.done[i] - listener.done[i - 1], std::uint64_t{1} << 16) << "report " << i;
    }
    // As many reports as 257 allow at a step of 2^16 doubled: never fewer than half as many.
    std::uint64_t step = std::uint64_t{1} << 16;
    while (step * 256 < listener.total) step *= 2;
    EXPECT_GE(listener.done.size(), listener.total / step) << "total " << listener.total;
  }
}

// The codes are those of `matchain --chain`'s failures, which callers compare them with.
TEST(ErrorCodeTest, TheCodesAreTheProgramsExitCodes) {
  const std::pair<ErrorCode, int> codes[] = {
      {ErrorCode::kNone, 0},         {ErrorCode::kTooFewDimensions, 107}, {ErrorCode::kPastLimit, 108},
      {ErrorCode::kStopped, 109},    {ErrorCode::kNegativeDimension, 110}, {ErrorCode::kUnknownMethod, 111},
      {ErrorCode::kNoResult, 112},   {ErrorCode::kOutOfRange, 201},        {ErrorCode::kOutOfMemory, 203},
      {ErrorCode::kInternalFault, 204},
  };
  for (const auto& [code, value] : codes) EXPECT_EQ(static_cast<int>(code), value);
  Listener stopping;
  stopping.stop_at = 1;
  EXPECT_EQ(static_cast<int>(OrderChain(kTextbook, stopping.options(Method::kDp)).error_code()), 109);
}

// 0 and 2^31 - 1 are dimensions, whichever method is asked; one past the top is refused, as is any
// negative one, before any method looks at the chain.
TEST(OrderChainRangeTest, BothEndsOfThe32BitRangeAndOnePast) {
  struct Case {
    std::vector<std::int64_t> dims;
    Method method;
    ErrorCode code;
    std::string_view text;  // the count, or the message
  };
  const Case cases[] = {
      {{0, 3, 4}, Method::kDp, ErrorCode::kNone, "0"},
      {{3, 4, 0}, Method::kHuShing, ErrorCode::kNone, "0"},
      {{INT32_MIN, 3, 4}, Method::kDp, ErrorCode::kNegativeDimension, "dimension 1 is -2147483648, a negative dimension"},
      {{3, -1, 4}, Method::kChosen, ErrorCode::kNegativeDimension, "dimension 2 is -1, a negative dimension"},
      {{3, kMost, 4}, Method::kHuShing, ErrorCode::kNone, "25769803764"},
      {{3, kMost + 1, 4}, Method::kHuShing, ErrorCode::kOutOfRange,
       "dimension 2 is 2147483648, outside the 32-bit range of a dimension"},
      {{3, 4, std::int64_t{INT32_MIN} - 1}, Method::kHuShing, ErrorCode::kNegativeDimension,
       "dimension 3 is -2147483649, a negative dimension"},
      {{3, kMost + 1, 4}, Method::kDp, ErrorCode::kOutOfRange,
       "dimension 2 is 2147483648, outside the 32-bit range of a dimension"},
      {{INT64_MIN, 4}, Method::kChosen, ErrorCode::kNegativeDimension,
       "dimension 1 is -9223372036854775808, a negative dimension"},
      {{4, INT64_MAX}, Method::kChosen, ErrorCode::kOutOfRange,
       "dimension 2 is 9223372036854775807, outside the 32-bit range of a dimension"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ChainOrder order = OrderChain(c.dims, c.method);
    EXPECT_EQ(order.error_code(), c.code);
    EXPECT_EQ(order.ok() ? order.count_text() : order.error_message(), c.text);
    const ChainTables tables = TablesOf(c.dims);
    EXPECT_EQ(tables.error_code(), c.code);
  }
}

#if defined(MATCHAIN_TEST_ADDRESS_LIMITS)
// A view of `count` dimensions of 1 that takes a few megabytes of memory and 4 GiB of address space,
// the same pages mapped again and again.
class OnesView {
 public:
  explicit OnesView(std::size_t count) : bytes_(count * sizeof(std::int32_t)) {
    constexpr std::size_t kPiece = std::size_t{1} << 21;
    const int file = memfd_create("ones", 0);
    if (file < 0 || ftruncate(file, kPiece) != 0) return;
    void* const piece = mmap(nullptr, kPiece, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (piece == MAP_FAILED) return;
    std::fill_n(static_cast<std::int32_t*>(piece), kPiece / sizeof(std::int32_t), 1);
    munmap(piece, kPiece);
    const std::size_t mapped = (bytes_ + kPiece - 1) / kPiece * kPiece;
    void* const base = mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<char*>(base);
    mapped_ = mapped;
    for (std::size_t at = 0; at < mapped; at += kPiece) {
      if (mmap(base_ + at, kPiece, PROT_READ, MAP_SHARED | MAP_FIXED, file, 0) == MAP_FAILED) return;
    }
    close(file);
    ready_ = true;
  }
  ~OnesView() {
    if (base_ != nullptr) munmap(base_, mapped_);
  }
  bool ready() const { return ready_; }
  std::span<const std::int32_t> view(std::size_t count) const {
    return {reinterpret_cast<const std::int32_t*>(base_), count};
  }

 private:
  std::size_t bytes_;
  char* base_ = nullptr;
  std::size_t mapped_ = 0;
  bool ready_ = false;
};

// Hu and Shing's method takes chains of kHuShingMatrixMost matrices, and not one more.
TEST(ChooseMethodTest, HuShingsLimitExactlyAndOnePast) {
  if (UnderValgrind()) GTEST_SKIP() << "a billion dimensions are too many under valgrind";
  const auto most = static_cast<std::size_t>(kHuShingMatrixMost);
  const OnesView ones(most + 2);
  if (!ones.ready()) GTEST_SKIP() << "4 GiB of address space cannot be mapped here";
  for (const Method method : {Method::kHuShing, Method::kChosen}) {
    const internal::MethodChoice at_limit = internal::ChooseMethod(ones.view(most + 1), method);
    EXPECT_TRUE(at_limit.ok()) << at_limit.message();
    EXPECT_EQ(at_limit.solver(), internal::Solver::kHuShing);
    const internal::MethodChoice past = internal::ChooseMethod(ones.view(most + 2), method);
    EXPECT_EQ(past.code(), ErrorCode::kPastLimit);
    EXPECT_EQ(past.message(), "a chain of 1073741823 matrices is past the 1073741822 that Hu and Shing's method orders");
  }
}
#endif

#if UINTPTR_MAX == UINT32_MAX
// On a 32-bit program, Hu and Shing's workspace of 45 million matrices of 128-bit counts is past
// what std::size_t counts: out of memory, never a workspace too small.
TEST(OrderChainMemoryTest, AWorkspacePastTheAddressSpaceIsOutOfMemory) {
  std::vector<std::int64_t> chain(45'000'001, 1);
  chain[0] = kMost;
  const ChainOrder order = OrderChain(chain, Method::kHuShing);
  EXPECT_EQ(order.error_code(), ErrorCode::kOutOfMemory);
  EXPECT_EQ(order.error_message(), "out of memory");
}
#endif

}  // namespace
}  // namespace matchain
