#include "chain/chain_dp.h"

#include <cstdint>
#include <limits>

namespace matchain::internal {

namespace {

// The largest and least values of a count type, where every count lies strictly between.
template <typename Number>
struct Limits;
template <>
struct Limits<std::int64_t> {
  static constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
};
template <>
struct Limits<Count> {
  static constexpr Count kMost = Count::FromHalves(INT64_MAX, UINT64_MAX);
  static constexpr Count kLeast = Count::FromHalves(INT64_MIN, 0);
};

// The cost of joining two factors, outer * dim: in 64 bits only where FitsIn64Bits holds, so that
// no product or sum overflows.
template <typename Number>
Number Join(std::int64_t outer, std::int32_t dim);
template <>
inline std::int64_t Join(std::int64_t outer, std::int32_t dim) { return outer * dim; }
template <>
inline Count Join(std::int64_t outer, std::int32_t dim) { return Count::Product(outer, dim); }

std::size_t CellCount(std::int64_t n) { return static_cast<std::size_t>(n * (n + 1) / 2); }

// Cells of row `first`, which holds last = first ... n, start at this index.
std::size_t RowStart(std::int64_t n, std::int64_t first) {
  return static_cast<std::size_t>((first - 1) * (n + 1) - (first - 1) * first / 2);
}

}  // namespace

std::size_t DpTables::SizeFor(std::int64_t matrices, bool wide, bool worst) {
  const std::size_t count_size = wide ? sizeof(Count) : sizeof(std::int64_t);
  return CellCount(matrices) * ((worst ? 2 : 1) * count_size + sizeof(std::uint16_t));
}

DpTables::DpTables(std::int64_t matrices, bool wide, bool worst, void* block)
    : n_(matrices), wide_(wide), cells_(CellCount(matrices)) {
  const std::size_t count_size = wide ? sizeof(Count) : sizeof(std::int64_t);
  auto* const bytes = static_cast<unsigned char*>(block);
  const std::size_t tables = worst ? 2 : 1;
  cost_ = bytes;
  worst_ = worst ? bytes + cells_ * count_size : nullptr;
  cut_ = reinterpret_cast<std::uint16_t*>(bytes + tables * cells_ * count_size);
}

std::size_t DpTables::Cell(std::int64_t first, std::int64_t last) const {
  return RowStart(n_, first) + static_cast<std::size_t>(last - first);
}

Count DpTables::cost(std::int64_t first, std::int64_t last) const {
  const std::size_t cell = Cell(first, last);
  return wide_ ? static_cast<const Count*>(cost_)[cell] : Count{static_cast<const std::int64_t*>(cost_)[cell]};
}

Count DpTables::worst(std::int64_t first, std::int64_t last) const {
  const std::size_t cell = Cell(first, last);
  return wide_ ? static_cast<const Count*>(worst_)[cell] : Count{static_cast<const std::int64_t*>(worst_)[cell]};
}

std::int32_t DpTables::cut(std::int64_t first, std::int64_t last) const { return cut_[Cell(first, last)]; }

void DpTables::Fill(std::span<const std::int32_t> dims, const Progress& progress) {
  if (wide_) {
    has_worst() ? FillWith<Count, true>(dims, progress) : FillWith<Count, false>(dims, progress);
  } else {
    has_worst() ? FillWith<std::int64_t, true>(dims, progress) : FillWith<std::int64_t, false>(dims, progress);
  }
}

// Rows from the last up, and in each row the cuts in order, each applied to every cell of the row
// past it (first - k - last order): the row being filled, the row after the cut and the
// dimensions are all read in the order they lie in memory. When a cut k is applied, cell
// (first, k) is final (it takes only cuts before k) and row k + 1 was filled before. Progress
// counts steps, one for each cut applied to a cell: row `first` takes m(m + 1)/2 of them, m =
// n - first, so the rows done from the last up to it, m = 0 ... M, take M(M + 1)(M + 2)/6 of the
// (n - 1)n(n + 1)/6: a figure that grows as the time spent does, not as the rows do. The costliest
// counts, kept only where asked, take as long again as the least.
template <typename Number, bool kWorst>
void DpTables::FillWith(std::span<const std::int32_t> dims, const Progress& progress) {
  auto* const cost = static_cast<Number*>(cost_);
  auto* const worst = static_cast<Number*>(worst_);
  const std::int64_t n = n_;
  const auto steps = [](std::uint64_t m) { return m * (m + 1) * (m + 2) / 6; };
  const std::uint64_t total = steps(static_cast<std::uint64_t>(n - 1));
  for (std::int64_t first = n; first >= 1; --first) {
    const std::size_t row = RowStart(n, first);
    cost[row] = Number(0);
    if constexpr (kWorst) worst[row] = Number(0);
    cut_[row] = 0;
    for (std::int64_t last = first + 1; last <= n; ++last) {
      cost[row + static_cast<std::size_t>(last - first)] = Limits<Number>::kMost;
      if constexpr (kWorst) worst[row + static_cast<std::size_t>(last - first)] = Limits<Number>::kLeast;
    }
    for (std::int64_t k = first; k < n; ++k) {
      const Number left = cost[row + static_cast<std::size_t>(k - first)];
      const Number left_worst = kWorst ? worst[row + static_cast<std::size_t>(k - first)] : Number(0);
      const std::int64_t outer = std::int64_t{dims[static_cast<std::size_t>(first - 1)]} * dims[static_cast<std::size_t>(k)];
      const std::size_t right_row = RowStart(n, k + 1);
      const auto cut = static_cast<std::uint16_t>(k);
      Number* const row_cost = cost + row + static_cast<std::size_t>(k + 1 - first);
      Number* const row_worst = kWorst ? worst + row + static_cast<std::size_t>(k + 1 - first) : nullptr;
      std::uint16_t* const row_cut = cut_ + row + static_cast<std::size_t>(k + 1 - first);
      const Number* const right_cost = cost + right_row;
      const Number* const right_worst = kWorst ? worst + right_row : nullptr;
      const std::int32_t* const dim = dims.data() + k + 1;
      const auto width = static_cast<std::size_t>(n - k);
      for (std::size_t j = 0; j < width; ++j) {
        const Number join = Join<Number>(outer, dim[j]);
        const Number candidate = left + right_cost[j] + join;
        if (!(row_cost[j] < candidate)) {  // at most the best so far: the later cut wins
          row_cost[j] = candidate;
          row_cut[j] = cut;
        }
        if constexpr (kWorst) {
          const Number dearer = left_worst + right_worst[j] + join;
          if (row_worst[j] < dearer) row_worst[j] = dearer;
        }
      }
    }
    if (!progress.Tell(steps(static_cast<std::uint64_t>(n - first)), total)) return;
  }
}

}  // namespace matchain::internal
