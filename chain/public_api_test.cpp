// The public header as its users meet it: the dimensions they hold, the order across a zero, the
// default method, what a result gives in each state, memory from the caller, a callback that
// throws, and the contracts of the tables.
#include "matchain/matchain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chain/count.h"
#include "tests/support/chain_judge.h"

namespace matchain::internal {
namespace {

std::vector<std::int32_t> Cuts(const ChainOrder& order) { return {order.cuts().begin(), order.cuts().end()}; }

// Views of a result's text and cuts are refused on a temporary, at compile time.
template <typename T>
concept HasBracketing = requires(T&& result) { std::forward<T>(result).bracketing(); };
template <typename T>
concept HasCuts = requires(T&& result) { std::forward<T>(result).cuts(); };
template <typename T>
concept HasCountText = requires(T&& result) { std::forward<T>(result).count_text(); };
template <typename T>
concept HasText = requires(T&& count) { std::forward<T>(count).text(); };
// A T spelled with & is forwarded as an lvalue, a plain T as an rvalue. The accessors must
// therefore take named results, const ones too, and refuse temporaries, whose text or cuts would
// be gone by the end of the statement.
static_assert(HasBracketing<ChainOrder&> && HasCuts<const ChainOrder&> && HasCountText<ChainOrder&>);
static_assert(!HasBracketing<ChainOrder> && !HasCuts<ChainOrder> && !HasCountText<ChainOrder>);
static_assert(HasText<CountText&> && !HasText<CountText>);

TEST(PublicApiTest, TakesDimensionsOfEveryIntegerTypeAsTheyAre) {
  // One chain in several element types and containers has to give one answer. The cuts run from
  // the outermost inwards, left part before right.
  const std::vector<std::int32_t> expected = {3, 1, 2, 5, 4};
  const std::vector<int> ints = {30, 35, 15, 5, 10, 20, 25};
  const std::vector<long long> longs(ints.begin(), ints.end());
  const std::vector<std::size_t> sizes(ints.begin(), ints.end());
  const std::array<std::uint16_t, 7> shorts = {30, 35, 15, 5, 10, 20, 25};
  const std::int8_t bytes[] = {30, 35, 15, 5, 10, 20, 25};
  // The first five leave the method to the library, the last names Hu and Shing's, so the two
  // methods must also agree on the cuts.
  const ChainOrder orders[] = {OrderChain(ints), OrderChain(longs), OrderChain(sizes), OrderChain(shorts),
                               OrderChain(std::span<const std::int8_t>(bytes)),
                               OrderChain({30, 35, 15, 5, 10, 20, 25}, Method::kHuShing)};
  for (const ChainOrder& order : orders) {
    ASSERT_TRUE(order.ok()) << order.error_message();
    EXPECT_EQ(order.count_text(), "15125");
    EXPECT_EQ(Cuts(order), expected);
  }
  // Past 32 bits, or below 0, in the caller's own type and value.
  struct Case {
    ChainOrder order;
    ErrorCode code;
    std::string_view words;
  };
  // As a signed 64-bit number the second value would turn into -1. The expected error is the range
  // one, with the value printed in full, so the sign of the caller's type has to be kept.
  const std::vector<std::uint64_t> huge = {3, UINT64_MAX};
  const std::vector<unsigned> past = {3, 4, 2147483648u};
  // Two dimensions are negative, and the message must name the first.
  const std::vector<short> negative = {3, -1, 4, -2};
  const Case cases[] = {
      {OrderChain(huge), ErrorCode::kOutOfRange,
       "dimension 2 is 18446744073709551615, outside the 32-bit range of a dimension"},
      {OrderChain(past), ErrorCode::kOutOfRange, "dimension 3 is 2147483648, outside the 32-bit range of a dimension"},
      {OrderChain(negative, Method::kDp), ErrorCode::kNegativeDimension, "dimension 2 is -1, a negative dimension"},
      {OrderChain({3, 4, -5}, Method::kHuShing), ErrorCode::kNegativeDimension,
       "dimension 3 is -5, a negative dimension"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.order.error_code(), c.code);
    EXPECT_EQ(c.order.error_message(), c.words);
  }
  EXPECT_EQ(TablesOf(negative).error_code(), ErrorCode::kNegativeDimension);
  const ChainDims view(sizes);
  EXPECT_EQ(view.size(), 7u);
  EXPECT_EQ(view[6], 25);
  // Read as an element, a value past the signed 64-bit range is held at INT64_MAX, even though the
  // error above prints 18446744073709551615.
  EXPECT_EQ(ChainDims(huge)[1], INT64_MAX);
}

// A chain with a zero costs nothing, by the order across its first zero, at any length and by
// the default method or Hu and Shing's named; the DP named keeps its own order of the same count.
TEST(PublicApiTest, OrdersAChainWithAZeroAcrossItAtNoCost) {
  std::mt19937 random(44);
  for (int round = 0; round < 200; ++round) {
    // Rounds 0 to 149 take lengths 1 to 25 over and over. Rounds 150 to 199 take 3550 to 3893, all
    // past the 2000 matrices that the DP orders.
    const std::size_t matrices = round < 150 ? 1 + static_cast<std::size_t>(round) % 25 : 2500 + 7 * static_cast<std::size_t>(round);
    std::vector<std::int32_t> dims = judge::RandomDims(random, matrices, 1, round % 3 == 0 ? INT32_MAX : 50);
    // The remainder is over the dimensions, not the matrices, so the zero can fall on either end
    // as well as inside.
    const std::size_t zero = static_cast<std::size_t>(random()) % dims.size();
    dims[zero] = 0;
    // A second zero in every fourth round. It may land on the first one, which leaves a chain with
    // a single zero.
    if (round % 4 == 0) dims[static_cast<std::size_t>(random()) % dims.size()] = 0;
    for (const Method method : {Method::kChosen, Method::kHuShing}) {
      const ChainOrder order = OrderChain(dims, method);
      ASSERT_TRUE(order.ok()) << order.error_message();
      // The zero decides the method here, not the length: even a chain of one matrix, left to the
      // default, reports kHuShing.
      EXPECT_EQ(order.method(), Method::kHuShing);
      EXPECT_EQ(order.count(), Int128{});
      // A count of 0 alone would not show that the cuts are good, so they are costed separately.
      const std::optional<Count> of_cuts = judge::CountOfCuts(dims, order.cuts());
      ASSERT_TRUE(of_cuts.has_value()) << round;
      EXPECT_EQ(*of_cuts, Count{0}) << round;
    }
    // Keeps the DP to the short rounds, since it would refuse the long ones.
    if (matrices <= 200) {
      const ChainOrder dp = OrderChain(dims, Method::kDp);
      EXPECT_EQ(dp.count(), Int128{}) << round;
      EXPECT_EQ(judge::LeastCount(dims), Count{0}) << round;
    }
  }
  // Cut at the first zero, the left factor from the right, the right one from the left.
  const ChainOrder inside = OrderChain({2, 3, 4, 0, 5, 6, 0, 7});
  // With the zero at an end there is nothing to cut across, so the whole chain goes one way and
  // every product has the zero as an outer dimension. From the left, 0*3*4 and 0*4*5; in the next
  // chain, from the right, 4*5*0 and 3*4*0.
  const ChainOrder first = OrderChain({0, 3, 4, 5});
  const ChainOrder last = OrderChain({3, 4, 5, 0});
  EXPECT_EQ(inside.bracketing(), "(M1(M2M3))(((M4M5)M6)M7)");
  EXPECT_EQ(first.bracketing(), "(M1M2)M3");
  EXPECT_EQ(last.bracketing(), "M1(M2M3)");
}

TEST(PublicApiTest, TheDefaultIsTheFasterMethodForTheLength) {
  std::mt19937 random(45);
  // The two middle lengths stand on either side of the switch from the DP to Hu and Shing's
  // method, so an off-by-one there shows.
  for (const std::int64_t n : {std::int64_t{1}, kChosenDpMatrixMost, kChosenDpMatrixMost + 1, std::int64_t{300}}) {
    // The least dimension is 1 because a zero would bring kHuShing at any length and hide the
    // switch.
    const std::vector<std::int32_t> dims = judge::RandomDims(random, static_cast<std::size_t>(n), 1, 1000);
    const ChainOrder order = OrderChain(dims);
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(order.method(), n <= kChosenDpMatrixMost ? Method::kDp : Method::kHuShing) << n;
    // Whichever method was chosen, its count must equal that of the DP.
    EXPECT_EQ(order.count(), OrderChain(dims, Method::kDp).count()) << n;
    EXPECT_FALSE(order.has_worst());
  }
  EXPECT_EQ(OrderChain({3, 4}, static_cast<Method>(77)).error_code(), ErrorCode::kUnknownMethod);
  EXPECT_EQ(MethodName(static_cast<Method>(77)), "");
}

// The costliest count is the DP's where asked, in the order and the tables alike.
TEST(PublicApiTest, GivesTheCostliestCountOnlyWhereAsked) {
  const std::vector<int> dims = {30, 35, 15, 5, 10, 20, 25};
  OrderOptions asked;
  asked.worst = true;
  for (const Method method : {Method::kChosen, Method::kDp, Method::kHuShing}) {
    asked.method = method;
    const ChainOrder order = OrderChain(dims, asked);
    // Asking is not enough: Hu and Shing's method leaves the worst count out, with no error. Left
    // to the default, six matrices go to the DP and so have one.
    EXPECT_EQ(order.has_worst(), order.method() == Method::kDp);
    // The costliest order is M1((M2((M3M4)M5))M6): 15*5*10 = 750, 15*10*20 = 3000, 35*15*20 =
    // 10500, 35*20*25 = 17500 and 30*35*25 = 26250 make 58000.
    EXPECT_EQ(order.worst(), order.has_worst() ? (Int128{0, 58000}) : Int128{});
  }
  // A move carries it.
  asked.method = Method::kDp;
  ChainOrder order = OrderChain(dims, asked);
  const ChainOrder moved = std::move(order);
  // Starts without a worst count, so the assignment has to bring over both the flag and the
  // number.
  ChainOrder assigned = OrderChain(dims);
  assigned = OrderChain(dims, asked);
  // The cast gives both pointers one type, without which the braced list could not be deduced.
  for (const ChainOrder* carried : {&moved, static_cast<const ChainOrder*>(&assigned)}) {
    EXPECT_TRUE(carried->has_worst());
    EXPECT_EQ(carried->worst(), (Int128{0, 58000}));
  }
  const ChainTables tables = TablesOf(dims, asked);
  ASSERT_TRUE(tables.has_worst());
  EXPECT_EQ(tables.worst(1, 6), (Int128{0, 58000}));
  EXPECT_EQ(tables.cost(1, 6), (Int128{0, 15125}));
  EXPECT_FALSE(TablesOf(dims).has_worst());
}

// Empty, moved from and failed results all give zeros and empty views, each with its own code.
TEST(PublicApiTest, AResultWithoutAnOrderGivesNothingToRead) {
  ChainOrder order = OrderChain({30, 35, 15, 5, 10, 20, 25});
  const ChainOrder moved = std::move(order);
  ChainTables tables = TablesOf({30, 35, 15, 5});
  const ChainTables moved_tables = std::move(tables);
  EXPECT_EQ(moved.count_text(), "15125");
  // M2M3 takes 35*15*5 = 2625 and M1 times that 30*35*5 = 5250, together 7875.
  EXPECT_EQ(moved_tables.cost(1, 3), (Int128{0, 7875}));
  const ChainOrder empty;
  const ChainOrder failed = OrderChain({7});
  // Reading the moved-from order is deliberate: the move must leave it in the same readable state
  // as a default one, not merely fit to be destroyed.
  for (const ChainOrder* none : {static_cast<const ChainOrder*>(&order), &empty, &failed}) {
    EXPECT_FALSE(none->ok());
    EXPECT_NE(none->error_message(), "");
    EXPECT_EQ(none->matrices(), 0);
    EXPECT_EQ(none->count(), Int128{});
    EXPECT_EQ(none->count_text(), "0");
    EXPECT_EQ(none->bracketing(), "");
    EXPECT_TRUE(none->cuts().empty());
    EXPECT_EQ(none->method(), Method::kChosen);
    EXPECT_FALSE(none->has_worst());
  }
  // A moved-from result no longer says kNone, and is told from a failed one by its code alone.
  EXPECT_EQ(order.error_code(), ErrorCode::kNoResult);
  EXPECT_EQ(empty.error_code(), ErrorCode::kNoResult);
  EXPECT_EQ(failed.error_code(), ErrorCode::kTooFewDimensions);
  EXPECT_EQ(tables.error_code(), ErrorCode::kNoResult);
  EXPECT_EQ(ChainTables().error_code(), ErrorCode::kNoResult);
  EXPECT_EQ(tables.matrices(), 0);
}

#ifdef NDEBUG
// Without assertions a cell outside the tables, or of failed ones, reads as 0.
TEST(PublicApiTest, ACellOutsideTheTablesIsZero) {
  // Three matrices, so cells run from 1 to 3: (3, 5) and (2, 4) pass the end, and (0, 1) starts
  // before it.
  const ChainTables tables = TablesOf({30, 35, 15, 5});
  const ChainTables failed = TablesOf({7});
  EXPECT_EQ(tables.cost(3, 5), Int128{});
  EXPECT_EQ(tables.cost(0, 1), Int128{});
  EXPECT_EQ(tables.cut(2, 4), 0);
  // Inside the tables, but a single matrix has no place to cut.
  EXPECT_EQ(tables.cut(2, 2), 0);
  EXPECT_EQ(tables.worst(1, 3), Int128{});  // not asked for
  EXPECT_EQ(failed.cost(1, 1), Int128{});
  EXPECT_EQ(failed.cut(1, 2), 0);
}
#else
// GoogleTest runs suites named DeathTest ahead of the others, since each death check forks or
// starts a process. The quoted words must match the text of the failed assertion, so rewording an
// assertion in the library breaks this test.
TEST(PublicApiDeathTest, ACellOutsideTheTablesAsserts) {
  const ChainTables tables = TablesOf({30, 35, 15, 5});
  const ChainTables failed = TablesOf({7});
  EXPECT_DEATH_IF_SUPPORTED((void)tables.cost(3, 5), "Holds");
  EXPECT_DEATH_IF_SUPPORTED((void)tables.cut(2, 2), "first < last");
  EXPECT_DEATH_IF_SUPPORTED((void)tables.worst(1, 3), "has_worst");
  EXPECT_DEATH_IF_SUPPORTED((void)failed.cost(1, 1), "Holds");
}
#endif

// Memory from the caller's allocator, every block of it given back: once the result goes, when
// memory is refused, and when a callback throws out of the call.
struct Ledger {
  // Counts every request, the refused one included, so after a full run it tells how many there
  // are to refuse.
  int taken = 0;
  // Blocks handed out and not yet given back. A block released twice would take it below 0.
  int held = 0;
  int refuse_at = -1;  // the allocation to refuse

  static void* Allocate(void* context, std::size_t bytes) {
    auto* const ledger = static_cast<Ledger*>(context);
    // The old value is this request's number from 0. A refusal returns before held goes up, so it
    // leaves nothing to give back.
    if (ledger->taken++ == ledger->refuse_at) return nullptr;
    ++ledger->held;
    return std::malloc(bytes);
  }
  static void Release(void* context, void* block) {
    --static_cast<Ledger*>(context)->held;
    std::free(block);
  }
  // The options point at this ledger, and a result still calls Release when it is destroyed, so
  // the ledger must outlive every result made with them.
  OrderOptions options(Method method) {
    OrderOptions o;
    o.method = method;
    o.allocate = &Allocate;
    o.release = &Release;
    o.memory_context = this;
    return o;
  }
};

TEST(PublicApiTest, TakesMemoryFromTheCallerAndGivesItAllBack) {
  std::mt19937 random(46);
  const std::vector<std::int32_t> dims = judge::RandomDims(random, 300, 1, 1000);
  for (const Method method : {Method::kDp, Method::kHuShing}) {
    Ledger ledger;
    {
      const ChainOrder order = OrderChain(dims, ledger.options(method));
      ASSERT_TRUE(order.ok());
      EXPECT_EQ(ledger.held, 1);  // the cuts and the bracketing
    }
    EXPECT_EQ(ledger.held, 0);
    // The run above sets the number of requests. The loop then refuses each one in turn on a fresh
    // ledger, which counts on the same chain and method asking for memory the same number of
    // times.
    const int needed = ledger.taken;
    for (int refused = 0; refused < needed; ++refused) {
      Ledger refusing;
      refusing.refuse_at = refused;
      EXPECT_EQ(OrderChain(dims, refusing.options(method)).error_code(), ErrorCode::kOutOfMemory);
      // Blocks taken before the refused one must have been given back by now.
      EXPECT_EQ(refusing.held, 0);
    }
  }
  Ledger ledger;
  {
    ChainTables tables = TablesOf(dims, ledger.options(Method::kDp));
    EXPECT_EQ(ledger.held, 1);
    ChainTables other = std::move(tables);
    // The move hands the block over: still one held, not two, and the two destructors together
    // release it once.
    EXPECT_EQ(ledger.held, 1);
  }
  EXPECT_EQ(ledger.held, 0);
}

#if defined(__cpp_exceptions)
TEST(PublicApiTest, ACallbackThatThrowsLeavesNothingTaken) {
  std::mt19937 random(47);
  const std::vector<std::int32_t> dims = judge::RandomDims(random, 200000, 1, 1000);
  // A view of the first 300 matrices, short enough for the DP, with no copy made.
  const std::span<const std::int32_t> short_dims(dims.data(), 301);
  for (const Method method : {Method::kDp, Method::kHuShing}) {
    Ledger ledger;
    OrderOptions options = ledger.options(method);
    // Throws at the first report, in the middle of the computation.
    options.progress = [](void*, std::uint64_t, std::uint64_t) { throw 44; };
    // The span and the vector differ in type, so both branches are turned into ChainDims for the
    // conditional to have one.
    const ChainDims chain = method == Method::kDp ? ChainDims(short_dims) : ChainDims(dims);
    EXPECT_THROW((void)OrderChain(chain, options), int);
    // Shows that the throw came after memory was taken; otherwise the check for nothing held would
    // prove little.
    EXPECT_GT(ledger.taken, 0);
    EXPECT_EQ(ledger.held, 0);
    if (method == Method::kDp) {
      EXPECT_THROW((void)TablesOf(chain, options), int);
      EXPECT_EQ(ledger.held, 0);
    }
  }
}
#endif

TEST(PublicApiTest, CountsCompareAndConvertAsNumbers) {
  // The value is high * 2^64 + low, with only the high half signed: {-1, 0} is -2^64 and {-1,
  // UINT64_MAX} is -1. The list must stay in rising order, as neighbours are compared below.
  const Int128 counts[] = {{INT64_MIN, 0}, {-1, 0}, {-1, UINT64_MAX}, {}, {0, 1}, {0, UINT64_MAX}, {1, 0}};
  // Each exact in any long double: a power of 2, or within 53 bits.
  const long double values[] = {-170141183460469231731687303715884105728.0L, -18446744073709551616.0L, -1.0L,
                                0.0L, 1.0L, 18446744073709549568.0L, 18446744073709551616.0L};
  for (std::size_t i = 0; i + 1 < std::size(counts); ++i) EXPECT_LT(counts[i], counts[i + 1]) << i;
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    if (i == 5) continue;  // 2^64 - 1: exact only with a 64-bit mantissa
    EXPECT_EQ(static_cast<long double>(counts[i]), values[i]) << i;
  }
  // Stands in for the entry skipped above: 53 significant bits are enough for 2^64 - 2048.
  EXPECT_EQ(static_cast<long double>(Int128{0, UINT64_MAX - 2047}), values[5]);  // 2^64 - 2^11
  // -2^64 + 2048 is the exact negative of that value.
  EXPECT_EQ(static_cast<long double>(Int128{-1, 2048}), -values[5]);
  EXPECT_EQ(static_cast<long double>(Int128{0, 15125}), 15125.0L);
  // The version given by the function must be the one the header was read with.
  EXPECT_EQ(Version(), MATCHAIN_VERSION);
  EXPECT_EQ(MATCHAIN_VERSION, MATCHAIN_VERSION_MAJOR * 10000 + MATCHAIN_VERSION_MINOR * 100 + MATCHAIN_VERSION_PATCH);
}

}  // namespace
}  // namespace matchain::internal
