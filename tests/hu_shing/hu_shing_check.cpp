// The long check of Hu and Shing's ordering, with figures: random chains against the DP (100,000
// of 2 ... 40 matrices with dims 1 ... 3, 20,000 of up to 200 matrices, four of 3,000), then the
// time and memory of chains of 10^5 ... 10^7 matrices, random and shaped.
// Usage: hu_shing_check [SEED]. Exit code 1 on any disagreement.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/chain_judge.h"

namespace {

using matchain::internal::Count;
using Dims = std::vector<std::int32_t>;

constexpr std::int32_t kMaxDim = 2147483647;

using matchain::judge::RandomDims;

bool Agrees(const Dims& dims) {
  const matchain::judge::Ordering got = matchain::judge::RunHuShing(dims);
  return got.count == matchain::judge::LeastCount(dims) &&
         matchain::judge::CountOfCuts(dims, got.cuts) == std::optional<Count>(got.count);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// `chains` chains of `shortest` ... `longest` matrices, each with dims 1 ... a top drawn from
// 1 ... `top`; returns the disagreements.
int CompareMany(std::mt19937& random, int chains, std::size_t shortest, std::size_t longest,
                std::int32_t top) {
  std::uniform_int_distribution<std::size_t> length(shortest, longest);
  std::uniform_int_distribution<std::int32_t> high(1, top);
  const auto start = std::chrono::steady_clock::now();
  int disagreements = 0;
  for (int c = 0; c < chains; ++c) {
    if (!Agrees(RandomDims(random, length(random), 1, high(random)))) ++disagreements;
  }
  std::printf("%d chains of %zu ... %zu matrices, dims 1 ... up to %d: %d disagreements (%.1f s)\n",
              chains, shortest, longest, top, disagreements, Seconds(start));
  return disagreements;
}

int CompareLong(std::mt19937& random, std::int32_t high) {
  const auto start = std::chrono::steady_clock::now();
  const bool agrees = Agrees(RandomDims(random, 3000, 1, high));
  std::printf("3000 matrices, dims 1 ... %d: %s (%.1f s with the DP)\n", high,
              agrees ? "agrees" : "DISAGREES", Seconds(start));
  return agrees ? 0 : 1;
}

template <typename Number>
void Time(const Dims& dims, const char* what) {
  const std::size_t matrices = dims.size() - 1;
  const std::size_t bytes = matchain::internal::HuShingWorkspaceSize(matrices);
  std::vector<std::max_align_t> memory(bytes / sizeof(std::max_align_t) + 1);
  std::vector<std::int32_t> cuts(matrices - 1);
  int reports = 0;
  const matchain::internal::Progress progress{
      [](void* context, std::uint64_t, std::uint64_t) { ++*static_cast<int*>(context); }, &reports};
  const auto start = std::chrono::steady_clock::now();
  const Count count = matchain::internal::OrderByHuShing<Number>(
      dims, std::as_writable_bytes(std::span(memory)).first(bytes), cuts, progress);
  const double seconds = Seconds(start);
  const matchain::internal::Decimal decimal = matchain::internal::DecimalOf(count);
  char text[matchain::internal::Decimal::kCapacity + 1];
  std::memcpy(text, decimal.text().data(), decimal.text().size());
  text[decimal.text().size()] = '\0';
  std::printf("%9zu matrices, %s, %s counts: %.3f s, %.1f bytes a matrix, %d reports (count %s)\n",
              matrices, what, sizeof(Number) == 8 ? "64-bit" : "128-bit", seconds,
              static_cast<double>(bytes + 4 * (matrices - 1)) / static_cast<double>(matrices),
              reports, text);
}

Dims Shaped(std::size_t matrices, std::int32_t (*dim)(std::size_t i, std::size_t n)) {
  Dims dims(matrices + 1);
  for (std::size_t i = 0; i <= matrices; ++i) dims[i] = dim(i, matrices);
  return dims;
}

// Shapes whose trees are deepest or whose supporting weights tie most.
void TimeShapes(std::mt19937& random) {
  constexpr std::size_t kLong = 10000000;
  Time<std::int64_t>(RandomDims(random, kLong, 1, 3), "random dims 1 ... 3");
  Time<std::int64_t>(Shaped(kLong, [](std::size_t, std::size_t) { return 7; }), "all dims 7");
  Time<Count>(
      Shaped(kLong, [](std::size_t i, std::size_t) { return static_cast<std::int32_t>(i + 1); }),
      "dims 1, 2, 3, ...");
  Time<Count>(Shaped(kLong, [](std::size_t i,
                               std::size_t n) { return static_cast<std::int32_t>(n + 1 - i); }),
              "dims falling by 1");
  Time<std::int64_t>(Shaped(kLong, [](std::size_t i, std::size_t) { return i % 2 == 0 ? 2 : 9; }),
                     "dims 2, 9, 2, 9, ...");
  Time<Count>(Shaped(kLong,
                     [](std::size_t i, std::size_t n) {
                       return static_cast<std::int32_t>(i < n / 2 ? i + 1 : n - i + 1);
                     }),
              "a peak in the middle");
}

}  // namespace

int main(int argc, char** argv) {
  const auto seed = static_cast<std::uint32_t>(argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1);
  std::printf("seed %u\n", seed);
  std::mt19937 random(seed);
  int disagreements = CompareMany(random, 100000, 2, 40, 3);
  disagreements += CompareMany(random, 20000, 2, 200, 1000);
  for (const std::int32_t high : {3, 1000, 1000000, kMaxDim})
    disagreements += CompareLong(random, high);
  for (const std::size_t n : {std::size_t{100000}, std::size_t{1000000}, std::size_t{10000000}}) {
    Time<std::int64_t>(RandomDims(random, n, 1, 1000), "random dims 1 ... 1000");
  }
  Time<Count>(RandomDims(random, 1000000, 1, kMaxDim), "random dims 1 ... 2^31 - 1");
  Time<Count>(RandomDims(random, 10000000, 1, kMaxDim), "random dims 1 ... 2^31 - 1");
  TimeShapes(random);
  return disagreements == 0 ? 0 : 1;
}
