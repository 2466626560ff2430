// The long check of Hu and Shing's ordering, with figures: 100,000 random chains of 2 ... 40
// matrices with dims 1 ... 3 and some chains of 3,000 matrices against the DP, then the time and
// memory of long chains. Usage: hu_shing_check [seed]. Exit code 1 on any disagreement.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/support/chain_judge.h"

namespace {

using matchain::Count;
using Dims = std::vector<std::int32_t>;

Dims RandomDims(std::mt19937& random, std::size_t matrices, std::int32_t low, std::int32_t high) {
  std::uniform_int_distribution<std::int32_t> dim(low, high);
  Dims dims(matrices + 1);
  for (std::int32_t& d : dims) d = dim(random);
  return dims;
}

bool Agrees(const Dims& dims) {
  const matchain::judge::Ordering got = matchain::judge::RunHuShing(dims);
  return got.count == matchain::judge::LeastCount(dims) &&
         matchain::judge::CountOfCuts(dims, got.cuts) == std::optional<Count>(got.count);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int CompareWithJudge(std::mt19937& random) {
  int disagreements = 0;
  std::uniform_int_distribution<std::size_t> length(2, 40);
  std::uniform_int_distribution<std::int32_t> top(1, 3);
  const auto start = std::chrono::steady_clock::now();
  for (int c = 0; c < 100000; ++c) {
    if (!Agrees(RandomDims(random, length(random), 1, top(random)))) ++disagreements;
  }
  std::printf("100000 chains of 2 ... 40 matrices, dims 1 ... 3: %d disagreements (%.1f s)\n",
              disagreements, Seconds(start));
  const struct {
    std::int32_t low, high;
  } ranges[] = {{1, 3}, {1, 1000}, {1, 1000000}, {1, 2147483647}};
  for (const auto& range : ranges) {
    const auto begin = std::chrono::steady_clock::now();
    const bool agrees = Agrees(RandomDims(random, 3000, range.low, range.high));
    disagreements += agrees ? 0 : 1;
    std::printf("3000 matrices, dims %d ... %d: %s (%.1f s with the DP)\n", range.low, range.high,
                agrees ? "agrees" : "DISAGREES", Seconds(begin));
  }
  return disagreements;
}

template <typename Number>
void Time(std::mt19937& random, std::size_t matrices, std::int32_t high) {
  const Dims dims = RandomDims(random, matrices, 1, high);
  const std::size_t bytes = matchain::HuShingWorkspaceSize(matrices);
  std::vector<std::max_align_t> memory(bytes / sizeof(std::max_align_t) + 1);
  std::vector<std::int32_t> cuts(matrices - 1);
  const auto start = std::chrono::steady_clock::now();
  const Count count = matchain::OrderByHuShing<Number>(
      dims, std::as_writable_bytes(std::span(memory)).first(bytes), cuts);
  const double seconds = Seconds(start);
  char text[matchain::kCountDecimalSize];
  text[matchain::ToDecimal(count, text)] = '\0';
  std::printf("%9zu matrices, dims 1 ... %d, %s counts: %.3f s, %.1f bytes a matrix (count %s)\n",
              matrices, high, sizeof(Number) == 8 ? "64-bit" : "128-bit", seconds,
              static_cast<double>(bytes + 4 * (matrices - 1)) / static_cast<double>(matrices), text);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t seed = argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
  std::printf("seed %u\n", seed);
  std::mt19937 random(seed);
  const int disagreements = CompareWithJudge(random);
  for (const std::size_t n : {std::size_t{100000}, std::size_t{1000000}, std::size_t{10000000}}) {
    Time<std::int64_t>(random, n, 1000);
  }
  Time<Count>(random, 1000000, 2147483647);
  Time<Count>(random, 10000000, 2147483647);
  return disagreements == 0 ? 0 : 1;
}
