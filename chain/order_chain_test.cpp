/*
 * Orders fixed and seeded random chains through OrderChain and TablesOf and holds the results
 * against written-out figures and the counts of the judge helpers. A chain goes in as 64-bit
 * dimensions, n + 1 of them for n matrices, and comes back as a count, cuts and a bracketing, or
 * as an error code with its message. Further tests stop a run through its callbacks, move results
 * about and order on several threads at once. The random engines have fixed seeds, so a failing
 * round can be run again.
 */
#include "matchain/matchain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#if !defined(__wasi__)
#include <thread>
#endif

#include "chain/count.h"
#include "tests/support/chain_judge.h"

namespace matchain::internal {
namespace {

std::vector<std::int64_t> Wide(const std::vector<std::int32_t>& dims) { return {dims.begin(), dims.end()}; }

// Both types split a number into a high and a low 64-bit half, so the comparison keeps all 128
// bits.
Int128 Exact(const Count& count) { return {count.high(), count.low()}; }

TEST(OrderChainTest, TextbookChainByEachMethod) {
  const std::vector<std::int64_t> dims = {30, 35, 15, 5, 10, 20, 25};
  for (const Method method : {Method::kChosen, Method::kDp, Method::kHuShing}) {
    SCOPED_TRACE(std::string(MethodName(method)));
    const ChainOrder order = OrderChain(dims, method);
    ASSERT_TRUE(order.ok()) << order.error_message();
    // The result names the method that ran, not the one asked for: kChosen comes back as kDp on
    // six matrices.
    EXPECT_EQ(order.method(), method == Method::kHuShing ? Method::kHuShing : Method::kDp);
    EXPECT_EQ(order.matrices(), 6);
    // The five products are 35*15*5 = 2625, 30*35*5 = 5250, 5*10*20 = 1000, 5*20*25 = 2500 and
    // 30*5*25 = 3750.
    EXPECT_EQ(order.count_text(), "15125");
    EXPECT_EQ(order.count(), (Int128{0, 15125}));
    EXPECT_EQ(order.bracketing(), "(M1(M2M3))((M4M5)M6)");
    // A cut is the last matrix of a left part, outermost cut first, then those of the left part,
    // then those of the right. Here 3 parts M1..M3 from M4..M6, 1 and 2 order the left, 5 and 4
    // the right.
    EXPECT_EQ(std::vector<std::int32_t>(order.cuts().begin(), order.cuts().end()),
              (std::vector<std::int32_t>{3, 1, 2, 5, 4}));
    EXPECT_EQ(order.left_to_right(), (Int128{0, 40500}));
    EXPECT_FALSE(order.has_worst());  // not asked for
  }
}

// Each method's order costs what it says, the least there is; the DP's costliest count and
// tables agree with it.
TEST(OrderChainTest, RandomChainsAgreeWithTheJudge) {
  std::mt19937 random(38);
  for (int round = 0; round < 60; ++round) {
    // Lengths 1 to 30, each twice. As 30 is a multiple of 3, both rounds of a length draw from the
    // same range: lengths 1, 4, 7 and so on up to 28 get the huge dimensions.
    const std::size_t matrices = 1 + static_cast<std::size_t>(round) % 30;
    const std::int32_t high = round % 3 == 0 ? INT32_MAX : 100;
    const std::vector<std::int32_t> dims = judge::RandomDims(random, matrices, 1, high);
    const Int128 least = Exact(judge::LeastCount(dims));
    for (const Method method : {Method::kDp, Method::kHuShing}) {
      const ChainOrder order = OrderChain(Wide(dims), method);
      ASSERT_TRUE(order.ok()) << order.error_message();
      EXPECT_EQ(order.count(), least);
      EXPECT_EQ(order.count_text(), DecimalOf(judge::LeastCount(dims)).text());
      // The cuts are costed again on their own, so a right count beside wrong cuts still fails.
      const std::optional<Count> of_cuts = judge::CountOfCuts(dims, order.cuts());
      ASSERT_TRUE(of_cuts.has_value());
      EXPECT_EQ(Exact(*of_cuts), least);
      EXPECT_EQ(order.left_to_right(), Exact(LeftToRight(dims)));
    }
    OrderOptions with_worst;
    with_worst.method = Method::kDp;
    with_worst.worst = true;
    const ChainTables tables = TablesOf(Wide(dims), with_worst);
    ASSERT_TRUE(tables.ok());
    const auto n = static_cast<std::int64_t>(matrices);
    EXPECT_EQ(tables.cost(1, n), least);
    // One matrix has no second cell and no cut to look at.
    if (n > 1) {
      EXPECT_EQ(tables.cost(2, 2), (Int128{}));
      // Dropping the first dimension leaves the chain M2..Mn, whose own least count must stand in
      // cell (2, n).
      const std::vector<std::int32_t> tail(dims.begin() + 1, dims.end());
      EXPECT_EQ(tables.cost(2, n), Exact(judge::LeastCount(tail)));
      EXPECT_EQ(tables.worst(1, n), OrderChain(Wide(dims), with_worst).worst());
      // A cut k parts 1..k from k + 1..n, and neither side may be empty.
      EXPECT_GE(tables.cut(1, n), 1);
      EXPECT_LT(tables.cut(1, n), n);
    }
  }
}

TEST(OrderChainTest, CountsPast64Bits) {
  const std::int64_t most = INT32_MAX;
  // Three matrices, so either order takes two equal products of about 2^93 each.
  const ChainOrder large = OrderChain(std::vector<std::int64_t>{most, most, most, most});
  ASSERT_TRUE(large.ok());
  EXPECT_EQ(large.count_text(), "19807040600895968300706562046");  // 2 (2^31 - 1)^3
  // This is -2^127, whose positive counterpart does not fit a signed 128-bit number; its text is
  // also the longest, a sign and 39 digits.
  const CountText least(Int128{INT64_MIN, 0});
  EXPECT_EQ(least.text(), "-170141183460469231731687303715884105728");
}

TEST(OrderChainTest, FailuresSayWhyInTheWordsOfTheProgram) {
  // 2002 dimensions make 2001 matrices, one past the limit.
  const std::vector<std::int64_t> past_dp(2002, 3);
  struct Case {
    std::vector<std::int64_t> dims;
    Method method;
    ErrorCode code;
    std::string_view message;
  };
  // Messages count dimensions from 1. The last case is below the 32-bit range as well as below 0,
  // and has to be reported as negative.
  const Case cases[] = {
      {{}, Method::kChosen, ErrorCode::kTooFewDimensions, "a chain needs at least two dimensions"},
      {{7}, Method::kHuShing, ErrorCode::kTooFewDimensions, "a chain needs at least two dimensions"},
      {past_dp, Method::kDp, ErrorCode::kPastLimit,
       "a chain of 2001 matrices is past the 2000 that the dynamic programming orders"},
      {{4, -3, 5}, Method::kHuShing, ErrorCode::kNegativeDimension, "dimension 2 is -3, a negative dimension"},
      {{4, 3, 5}, static_cast<Method>(77), ErrorCode::kUnknownMethod, "unknown method 77"},
      {{4, std::int64_t{INT32_MAX} + 1}, Method::kChosen, ErrorCode::kOutOfRange,
       "dimension 2 is 2147483648, outside the 32-bit range of a dimension"},
      {{std::int64_t{INT32_MIN} - 1, 4}, Method::kDp, ErrorCode::kNegativeDimension,
       "dimension 1 is -2147483649, a negative dimension"},
  };
  for (const Case& c : cases) {
    const ChainOrder order = OrderChain(c.dims, c.method);
    EXPECT_FALSE(order.ok());
    EXPECT_EQ(order.error_code(), c.code);
    EXPECT_EQ(order.error_message(), c.message);
  }
  const ChainTables tables = TablesOf(past_dp);
  EXPECT_EQ(tables.error_code(), ErrorCode::kPastLimit);
  EXPECT_EQ(TablesOf(std::vector<std::int64_t>{}).error_code(), ErrorCode::kTooFewDimensions);
}

// A listener that counts the reports and stops the order at the report it is told to.
struct Listener {
  int reports = 0;
  // The count of reports starts at 0 and only grows, so -1 asks for no stop.
  int stop_at = -1;
  std::uint64_t last_done = 0, last_total = 0;

  OrderOptions options(Method method) {
    OrderOptions o;
    o.method = method;
    o.progress = [](void* context, std::uint64_t done, std::uint64_t total) {
      auto* const self = static_cast<Listener*>(context);
      ++self->reports;
      self->last_done = done;
      self->last_total = total;
    };
    o.stop = [](void* context) {
      auto* const self = static_cast<Listener*>(context);
      // Counts on the report coming before this question, as in Progress::Tell: with stop_at at 1
      // the first report ends the run.
      return self->reports == self->stop_at;
    };
    o.context = this;
    return o;
  }
};

TEST(OrderChainTest, ReportsProgressAndStopsWhenAsked) {
  std::mt19937 random(7);
  const std::vector<std::int64_t> dims = Wide(judge::RandomDims(random, 100000, 1, 1000));
  const std::vector<std::int64_t> short_dims(dims.begin(), dims.begin() + 301);
  for (const Method method : {Method::kDp, Method::kHuShing}) {
    SCOPED_TRACE(std::string(MethodName(method)));
    // The DP would refuse 100000 matrices as past its limit, so it gets the first 300.
    const std::vector<std::int64_t>& chain = method == Method::kDp ? short_dims : dims;
    Listener whole;
    const ChainOrder done = OrderChain(chain, whole.options(method));
    ASSERT_TRUE(done.ok());
    // More than one report shows that the stop at the first one below cuts a run short.
    EXPECT_GT(whole.reports, 1);
    EXPECT_EQ(whole.last_done, whole.last_total);

    Listener stopping;
    stopping.stop_at = 1;
    const ChainOrder stopped = OrderChain(chain, stopping.options(method));
    EXPECT_EQ(stopped.error_code(), ErrorCode::kStopped);
    EXPECT_EQ(stopping.reports, 1);  // it asked no further
  }
  Listener stopping;
  stopping.stop_at = 2;
  EXPECT_EQ(TablesOf(short_dims, stopping.options(Method::kDp)).error_code(), ErrorCode::kStopped);
  EXPECT_EQ(stopping.reports, 2);
}

TEST(OrderChainTest, AResultMovesWithWhatItHolds) {
  ChainOrder order = OrderChain(std::vector<std::int64_t>{30, 35, 15, 5, 10, 20, 25});
  ChainOrder moved = std::move(order);
  EXPECT_EQ(moved.bracketing(), "(M1(M2M3))((M4M5)M6)");
  ChainOrder other = OrderChain(std::vector<std::int64_t>{2, 3}, Method::kHuShing);
  EXPECT_EQ(other.bracketing(), "M1");
  EXPECT_EQ(other.count_text(), "0");
  EXPECT_TRUE(other.cuts().empty());
  other = std::move(moved);
  EXPECT_EQ(other.count_text(), "15125");
  EXPECT_EQ(other.cuts().size(), 5u);
}

#if !defined(__wasi__)
// Orders on several threads at once give what they give alone, and one whose stop reads a flag that
// another thread has set ends as stopped.
TEST(OrderChainTest, ThreadsOrderAtOnce) {
  std::mt19937 random(11);
  std::vector<std::vector<std::int64_t>> chains;
  for (std::size_t i = 0; i < 4; ++i) chains.push_back(Wide(judge::RandomDims(random, 100 + 50 * i, 1, 500)));
  std::vector<std::string> alone;
  // Returns a string of its own, since the view would dangle once the local order is gone.
  const auto bracketing = [](const std::vector<std::int64_t>& chain) {
    const ChainOrder order = OrderChain(chain);
    return std::string(order.bracketing());
  };
  for (const auto& chain : chains) alone.push_back(bracketing(chain));
  // Sized beforehand, so each thread writes to its own element and needs no lock.
  std::vector<std::string> together(chains.size());
  std::atomic<bool> stop{false};
  OrderOptions stoppable;
  stoppable.method = Method::kDp;
  stoppable.stop = [](void* context) { return static_cast<std::atomic<bool>*>(context)->load(); };
  stoppable.context = &stop;
  ErrorCode stopped_code = ErrorCode::kNone;
  {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < chains.size(); ++i) {
      threads.emplace_back([&, i] { together[i] = bracketing(chains[i]); });
    }
    // Set before the stoppable thread starts, so its outcome does not hang on timing.
    stop = true;
    threads.emplace_back([&] { stopped_code = OrderChain(chains[3], stoppable).error_code(); });
    // The joins must come before the results are read, as the threads write them without locks,
    // and before the vector goes, since destroying a joinable thread ends the program.
    for (std::thread& thread : threads) thread.join();
  }
  EXPECT_EQ(together, alone);
  EXPECT_EQ(stopped_code, ErrorCode::kStopped);
}
#endif

}  // namespace
}  // namespace matchain::internal
