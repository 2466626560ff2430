// Times the library's methods side by side (bench/library.py builds and runs it): where the DP and
// Hu and Shing's method cross, the default method against the faster of the two, and the DP
// without the costliest count against plain DPs of the least count and its cut. Prints figures; it
// asserts nothing.
#include <matchain/matchain.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Dims = std::vector<std::int64_t>;
__extension__ using Int128 = __int128;

bool quick = false;

Dims RandomDims(std::size_t matrices, std::int64_t high, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::int64_t> pick(1, high);
  Dims dims(matrices + 1);
  for (auto& d : dims) d = pick(random);
  return dims;
}

// The least time of a few runs of `run`, each repeated until it takes 20 ms or more, per call.
template <typename Run>
double Seconds(const Run& run) {
  double best = 1e9;
  const int rounds = quick ? 1 : 3;
  for (int round = 0; round < rounds; ++round) {
    int calls = 0;
    const auto start = Clock::now();
    double spent = 0;
    do {
      run();
      ++calls;
      spent = std::chrono::duration<double>(Clock::now() - start).count();
    } while (spent < (quick ? 0.002 : 0.02));
    best = std::min(best, spent / calls);
  }
  return best;
}

double Order(const Dims& dims, matchain::Method method, bool worst = false) {
  matchain::OrderOptions options;
  options.method = method;
  options.worst = worst;
  return Seconds([&] {
    const matchain::ChainOrder order = matchain::OrderChain(dims, options);
    if (!order.ok()) std::abort();
  });
}

const char* Time(double seconds, char (&text)[32]) {
  if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  } else if (seconds < 1) {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.3f s", seconds);
  }
  return text;
}

// A plain DP of the least count and its cut, first-k-last as the library's: the figure that the
// library's DP without the costliest count is held to.
template <typename Number>
std::int64_t PlainDp(const Dims& dims) {
  const std::size_t n = dims.size() - 1;
  std::vector<Number> cost(n * n);
  std::vector<std::uint16_t> cut(n * n);
  for (std::size_t first = n; first-- > 0;) {
    Number* const row = cost.data() + first * n;
    Number most = INT64_MAX;
    if constexpr (sizeof(Number) > 8) most *= INT64_MAX;
    for (std::size_t last = first + 1; last < n; ++last) row[last] = most;
    row[first] = 0;
    for (std::size_t k = first; k + 1 < n; ++k) {
      const Number left = row[k];
      const Number outer = static_cast<Number>(dims[first]) * dims[k + 1];
      const Number* const right = cost.data() + (k + 1) * n;
      std::uint16_t* const row_cut = cut.data() + first * n;
      for (std::size_t last = k + 1; last < n; ++last) {
        const Number candidate = left + right[last] + outer * dims[last + 1];
        if (candidate <= row[last]) {
          row[last] = candidate;
          row_cut[last] = static_cast<std::uint16_t>(k + 1);
        }
      }
    }
  }
  return static_cast<std::int64_t>(cost[n - 1]);
}

void Crossing() {
  std::printf("Where the DP and Hu and Shing's method cross (dimensions 1 ... 1000, per order):\n\n");
  std::printf("| matrices | DP | Hu and Shing | DP / Hu and Shing |\n|---:|---:|---:|---:|\n");
  const std::size_t lengths[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 64};
  for (const std::size_t n : lengths) {
    if (quick && n % 8 != 0) continue;
    const Dims dims = RandomDims(n, 1000, static_cast<unsigned>(n));
    const double dp = Order(dims, matchain::Method::kDp);
    const double hu = Order(dims, matchain::Method::kHuShing);
    char a[32], b[32];
    std::printf("| %zu | %s | %s | %.2f |\n", n, Time(dp, a), Time(hu, b), dp / hu);
  }
  std::printf("\nThe default takes the DP up to %lld matrices.\n\n",
              static_cast<long long>(matchain::kChosenDpMatrixMost));
}

void Default() {
  std::printf("The default method against both (dimensions 1 ... 1000, per order; before: the DP with the "
              "costliest count up to 2,000 matrices):\n\n");
  std::printf("| matrices | default | DP | Hu and Shing | default / faster | before | before / default |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  const std::size_t lengths[] = {10, 30, 100, 300, 1000, 2000};
  for (const std::size_t n : lengths) {
    if (quick && n > 300) continue;
    const Dims dims = RandomDims(n, 1000, static_cast<unsigned>(n) + 1);
    const double chosen = Order(dims, matchain::Method::kChosen);
    const double dp = Order(dims, matchain::Method::kDp);
    const double hu = Order(dims, matchain::Method::kHuShing);
    const double before = Order(dims, matchain::Method::kDp, true);
    char a[32], b[32], c[32], d[32];
    std::printf("| %zu | %s | %s | %s | %.2f | %s | %.0fx |\n", n, Time(chosen, a), Time(dp, b), Time(hu, c),
                chosen / std::min(dp, hu), Time(before, d), before / chosen);
  }
  std::printf("\n");
}

void LeastOnly() {
  std::printf("The DP without the costliest count against plain first-k-last DPs of the least count and its cut "
              "(dimensions 1 ... 1000):\n\n");
  std::printf("| matrices | library | with costliest | plain 64-bit | plain 128-bit | library / 64-bit | "
              "library / 128-bit |\n|---:|---:|---:|---:|---:|---:|---:|\n");
  const std::size_t lengths[] = {500, 1000, 2000};
  for (const std::size_t n : lengths) {
    if (quick && n > 500) continue;
    const Dims dims = RandomDims(n, 1000, static_cast<unsigned>(n) + 2);
    const double library = Order(dims, matchain::Method::kDp);
    const double worst = Order(dims, matchain::Method::kDp, true);
    std::int64_t sink = 0;
    const double plain64 = Seconds([&] { sink += PlainDp<std::int64_t>(dims); });
    const double plain128 = Seconds([&] { sink += PlainDp<Int128>(dims); });
    char a[32], b[32], c[32], d[32];
    std::printf("| %zu | %s | %s | %s | %s | %.2f | %.2f |\n", n, Time(library, a), Time(worst, b), Time(plain64, c),
                Time(plain128, d), library / plain64, library / plain128);
    if (sink == 42) std::printf(" ");
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  std::printf("matchain %d (header %d)\n\n", matchain::Version(), MATCHAIN_VERSION);
  Crossing();
  Default();
  LeastOnly();
}
