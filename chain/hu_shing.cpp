// Hu and Shing's ordering. The chain's n + 1 dims are the weights of a convex polygon's vertices;
// a bracketing is a triangulation, its count the sum of its triangles' weight products.
//
// The polygon is turned so that vertex 0 has the least weight (the first such among equals); the
// vertices after it, 1 ... n, close back to it as vertex n + 1. Between equal weights the earlier
// vertex counts as the lighter, so that no two vertices weigh the same.
//
// Horizontal arcs. An arc whose vertices above it (away from vertex 0) all outweigh both its ends
// may bound a region of the cheapest triangulation from below, and no other arc need. There is one
// for each vertex v, from its nearest lighter vertex on the left to that on the right, and one
// sweep with a stack finds them bottom up as the nodes of a binary tree: over v's arc lie the arcs
// of v's left and right parts.
//
// Fans and supporting weights. Over a kept arc, the cheapest triangulation fans out from the arc's
// lighter end p to a ceiling of vertices and kept arcs higher up. Under a vertex of weight w, a
// kept arc a costs cost(a) - w * gain(a) more than a fan over its region would without it, where
// cost(a) is the least count over a and gain(a) the products along its ceiling less its ends'
// product. So a is worth keeping over the ceiling F that it covers while w >= s(a) = (cost(a) -
// cost(F)) / (gain(a) - gain(F)), its supporting weight. The vertex under an arc is the lighter the
// lower it lies, so an arc dropped once stays dropped further down.
//
// Heaps. The arcs over a node wait in a heap, the greatest s on top, each holding what it adds over
// the ceiling that it covered when it was kept (delta cost and delta gain, whose quotient is s).
// The heap's sums are then those of its current ceiling, and dropping the top arc for what it
// covered is one pop. Pairing heaps meld in O(1) and pop in O(log n) amortised: O(n log n) in all.
//
// A node's arc on p's side (from p to the node's vertex) is never dropped by the node: p fans to
// that vertex anyway, so the arc's region is a part of its own, at its own least count.
//
// Rebuilding. Each pop is stamped with its step: an arc lies on the ceiling of the node decided at
// step t when it was popped at t or later. From the top down, each kept arc's fan and the kept arcs
// on its ceiling give the triangulation's edges; then each vertex's neighbours above it, greatest
// first, give the cuts.
#include "chain/hu_shing.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace matchain::internal {
namespace {

constexpr std::int32_t kNone = -1;
constexpr std::int32_t kNeverPopped = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kLeastReportStep = std::uint64_t{1} << 16;
constexpr std::uint64_t kMostReports = 256;

// Hands out the workspace's arrays one after another, each aligned for any type. Without a base
// it only adds up their sizes; failed() says when the total would not fit in std::size_t.
class Carver {
 public:
  explicit Carver(std::byte* base, std::size_t offset = 0) : base_(base), offset_(offset) {}

  template <typename T>
  T* Take(std::size_t count) {
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    if (failed_ || offset_ > kMax - kAlign) return Fail<T>();
    const std::size_t start = (offset_ + kAlign - 1) / kAlign * kAlign;
    if (count > (kMax - start) / sizeof(T)) return Fail<T>();
    offset_ = start + count * sizeof(T);
    return base_ == nullptr ? nullptr : reinterpret_cast<T*>(base_ + start);
  }
  std::size_t offset() const { return offset_; }
  bool failed() const { return failed_; }

 private:
  template <typename T>
  T* Fail() {
    failed_ = true;
    return nullptr;
  }

  std::byte* base_;
  std::size_t offset_;
  bool failed_ = false;
};

Count Wide(std::int64_t value) { return Count(value); }
Count Wide(const Count& value) { return value; }

double Approx(std::int64_t value) { return static_cast<double>(value); }
double Approx(const Count& value) {
  const Count magnitude = value.negative() ? -value : value;
  const double result =
      static_cast<double>(static_cast<std::uint64_t>(magnitude.high())) * 18446744073709551616.0 +
      static_cast<double>(magnitude.low());
  return value.negative() ? -result : result;
}

}  // namespace

// The near values settle all but near ties (each is within a few units of 2^-52 of its quotient),
// which the exact products settle.
template <typename Number>
int CompareRatios(const Number& a, const Number& b, double near_ab, const Number& c,
                  const Number& d, double near_cd) {
  const double difference = near_ab - near_cd;
  const double tolerance =
      1e-12 * ((near_ab < 0 ? -near_ab : near_ab) + (near_cd < 0 ? -near_cd : near_cd));
  if (difference > tolerance) return 1;
  if (difference < -tolerance) return -1;
  return CompareProducts(Wide(a), Wide(d), Wide(c), Wide(b));
}

template int CompareRatios<std::int64_t>(const std::int64_t&, const std::int64_t&, double, const std::int64_t&,
                                         const std::int64_t&, double);
template int CompareRatios<Count>(const Count&, const Count&, double, const Count&, const Count&, double);

namespace {

// A heap of arcs and the sums of their delta costs and gains.
template <typename Number>
struct Pile {
  std::int32_t root = kNone;
  Number cost = 0;
  Number gain = 0;
};

// One descent step of the rebuilding: the arc from `low` to `high` over vertex `node`, either kept
// (apex < 0) or lying under the fan from `apex` of the kept arc decided at step `decided`.
struct Visit {
  std::int32_t node, low, high, apex, decided;
};
constexpr std::int32_t kKept = -1;       // a kept arc, an edge of the triangulation
constexpr std::int32_t kKeptQuiet = -2;  // a kept arc whose edge is written elsewhere

template <typename Number>
class HuShing {
 public:
  HuShing(std::span<const std::int32_t> dims, std::byte* workspace, const Progress& progress)
      : dims_(dims), n_(static_cast<std::int32_t>(dims.size() - 1)), progress_(progress) {
    FindShift();
    Carve(workspace);
  }

  Count Order(std::span<std::int32_t> cuts) {
    Sweep();
    if (stopped_) return 0;
    Rebuild();
    if (stopped_) return 0;
    WriteCuts(cuts);
    progress_.Tell(total_steps_, total_steps_);
    return Wide(least_);
  }

  static std::size_t WorkspaceSize(std::size_t matrices) {
    Layout layout;
    Carver carver(nullptr);
    const std::size_t rebuild_end = layout.Place(carver, matrices);
    return carver.failed() ? 0 : (rebuild_end > carver.offset() ? rebuild_end : carver.offset());
  }

 private:
  // Where each array lies: the sweep's, then the rebuilding's over the sweep's heaps.
  struct Layout {
    std::int32_t *stack, *left, *right, *popped, *decided;
    std::int32_t *child, *sibling, *pile_root;
    double* near_s;
    Number *delta_cost, *delta_gain, *pile_cost, *pile_gain;
    std::int32_t *edge_low, *edge_high, *starts, *by_high, *next, *neighbours;
    Visit* visits;

    // Returns the end of the rebuilding's arrays; `carver` ends past the sweep's.
    std::size_t Place(Carver& carver, std::size_t matrices) {
      const std::size_t vertices = matrices + 2;  // no overflow: matrices <= kHuShingMaxMatrices
      stack = carver.Take<std::int32_t>(vertices);
      left = carver.Take<std::int32_t>(vertices);
      right = carver.Take<std::int32_t>(vertices);
      popped = carver.Take<std::int32_t>(vertices);
      decided = carver.Take<std::int32_t>(vertices);
      Carver rebuild = carver;
      child = carver.Take<std::int32_t>(vertices);
      sibling = carver.Take<std::int32_t>(vertices);
      pile_root = carver.Take<std::int32_t>(vertices);
      near_s = carver.Take<double>(vertices);
      delta_cost = carver.Take<Number>(vertices);
      delta_gain = carver.Take<Number>(vertices);
      pile_cost = carver.Take<Number>(vertices);
      pile_gain = carver.Take<Number>(vertices);
      const std::size_t end = PlaceRebuilding(rebuild, vertices);
      if (rebuild.failed()) carver.Take<std::byte>(~std::size_t{0});
      return end;
    }

    // The rebuilding's arrays, over the heaps: the edges (2n - 1 of them), then the visits, and
    // once the edges are all known, the neighbour lists in the visits' place.
    std::size_t PlaceRebuilding(Carver& rebuild, std::size_t vertices) {
      const std::size_t edges = 2 * vertices;
      edge_low = rebuild.Take<std::int32_t>(edges);
      edge_high = rebuild.Take<std::int32_t>(edges);
      Carver lists = rebuild;
      visits = rebuild.Take<Visit>(vertices);
      starts = lists.Take<std::int32_t>(vertices);
      by_high = lists.Take<std::int32_t>(edges);
      next = lists.Take<std::int32_t>(vertices);
      neighbours = lists.Take<std::int32_t>(edges);
      if (lists.failed()) rebuild.Take<std::byte>(~std::size_t{0});
      return rebuild.offset() > lists.offset() ? rebuild.offset() : lists.offset();
    }
  };

  void FindShift() {
    for (std::int32_t i = 1; i <= n_; ++i) {
      if (dims_[Index(i)] < dims_[Index(shift_)]) shift_ = i;
    }
  }

  void Carve(std::byte* workspace) {
    Carver carver(workspace);
    a_.Place(carver, static_cast<std::size_t>(n_));
  }

  static std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }

  // The polygon turned: vertex r of 0 ... n + 1 is dimension r + shift, around.
  std::int32_t Original(std::int32_t r) const {
    const std::int32_t i = r + shift_;
    return i > n_ ? i - n_ - 1 : i;
  }
  std::int32_t Weight(std::int32_t r) const { return dims_[Index(Original(r))]; }
  bool Less(std::int32_t a, std::int32_t b) const {
    const std::int32_t weight_a = Weight(a), weight_b = Weight(b);
    if (weight_a != weight_b) return weight_a < weight_b;
    return (a == n_ + 1 ? 0 : a) < (b == n_ + 1 ? 0 : b);
  }
  Number Product(std::int32_t a, std::int32_t b) const { return Number(Weight(a)) * Weight(b); }

  // A report every 2^16 steps, or every 2^k steps for the least k that keeps them to 256.
  static std::uint64_t ReportMask(std::uint64_t total) {
    std::uint64_t step = kLeastReportStep;
    while (step * kMostReports < total) step *= 2;
    return step - 1;
  }

  void Step() {
    if ((++done_ & report_mask_) == 0 && !progress_.Tell(done_, total_steps_)) stopped_ = true;
  }

  // --- The heaps: pairing heaps, the greatest supporting weight on top.

  bool Before(std::int32_t x, std::int32_t y) const {
    const std::size_t i = Index(x), j = Index(y);
    return CompareRatios(a_.delta_cost[i], a_.delta_gain[i], a_.near_s[i], a_.delta_cost[j],
                         a_.delta_gain[j], a_.near_s[j]) > 0;
  }

  std::int32_t Meld(std::int32_t x, std::int32_t y) {
    if (x == kNone) return y;
    if (y == kNone) return x;
    if (Before(y, x)) {
      const std::int32_t t = x;
      x = y;
      y = t;
    }
    a_.sibling[Index(y)] = a_.child[Index(x)];
    a_.child[Index(x)] = y;
    return x;
  }

  // The heap of the top's children: melded in pairs left to right, then the pairs right to left.
  std::int32_t WithoutTop(std::int32_t top) {
    std::int32_t rest = a_.child[Index(top)], pairs = kNone;
    while (rest != kNone) {
      const std::int32_t first = rest, second = a_.sibling[Index(first)];
      rest = second == kNone ? kNone : a_.sibling[Index(second)];
      a_.sibling[Index(first)] = kNone;
      if (second != kNone) a_.sibling[Index(second)] = kNone;
      const std::int32_t pair = Meld(first, second);
      a_.sibling[Index(pair)] = pairs;
      pairs = pair;
    }
    std::int32_t result = kNone;
    while (pairs != kNone) {
      const std::int32_t pair = pairs;
      pairs = a_.sibling[Index(pair)];
      a_.sibling[Index(pair)] = kNone;
      result = Meld(result, pair);
    }
    return result;
  }

  void Pop(Pile<Number>& pile, std::int32_t step) {
    const std::size_t top = Index(pile.root);
    pile.root = WithoutTop(pile.root);
    pile.cost = pile.cost - a_.delta_cost[top];
    pile.gain = pile.gain - a_.delta_gain[top];
    a_.popped[top] = step;
  }

  // Drops the arcs that a vertex of `weight` below them cannot hold up: s > weight.
  void PopAbove(Pile<Number>& pile, std::int32_t weight, std::int32_t step) {
    while (pile.root != kNone &&
           a_.delta_gain[Index(pile.root)] * weight < a_.delta_cost[Index(pile.root)]) {
      Pop(pile, step);
    }
  }

  // Drops the arcs whose s is at least that of the arc over them, found from what remains: each
  // drop raises that s, never past the dropped arc's, so the remaining ones all lie below it.
  void Settle(Pile<Number>& pile, const Number& cost, const Number& gain, std::int32_t step) {
    while (pile.root != kNone) {
      const std::size_t top = Index(pile.root);
      const Number extra_cost = cost - pile.cost, extra_gain = gain - pile.gain;
      if (CompareRatios(a_.delta_cost[top], a_.delta_gain[top], a_.near_s[top], extra_cost,
                        extra_gain, Approx(extra_cost) / Approx(extra_gain)) < 0) {
        return;
      }
      Pop(pile, step);
    }
  }

  Pile<Number> TakePile(std::int32_t node) const {
    if (node == kNone) return {};
    const std::size_t i = Index(node);
    return {a_.pile_root[i], a_.pile_cost[i], a_.pile_gain[i]};
  }

  // --- The sweep: the arcs bottom up, each settled when its right end arrives.

  void Sweep() {
    std::int32_t top = 0;
    a_.stack[0] = 0;
    for (std::int32_t r = 1; r <= n_ + 1 && !stopped_; ++r) {
      std::int32_t last = kNone;  // the arc just settled, the right one over the next
      while (top > 0 && Less(r, a_.stack[Index(top)])) {
        const std::int32_t v = a_.stack[Index(top--)];
        a_.right[Index(v)] = last;
        SettleArc(v, a_.stack[Index(top)], r);
        last = v;
        Step();
      }
      if (r <= n_) {
        a_.left[Index(r)] = last;
        a_.stack[Index(++top)] = r;
      }
    }
  }

  // Works out the least count over the arc from `low` to `high`, whose lightest vertex between
  // them is v, then the arc's supporting weight and its heap. A heap's gain sum, plus the product
  // of its arc's ends, is the products along the arc's side of the polygon.
  void SettleArc(std::int32_t v, std::int32_t low, std::int32_t high) {
    const std::size_t i = Index(v);
    Pile<Number> left = TakePile(a_.left[i]), right = TakePile(a_.right[i]);
    const Number path_left = left.gain + Product(low, v);
    const Number path_right = right.gain + Product(v, high);
    if (low == 0 && high == n_ + 1) {  // both ends are vertex 0: the whole polygon
      root_ = v;
      least_ = left.cost + right.cost;
      return;
    }
    const bool lighter_low = Less(low, high);
    const std::int32_t apex_weight = Weight(lighter_low ? low : high);
    Pile<Number>& kept = lighter_low ? left : right;
    Pile<Number>& open = lighter_low ? right : left;
    // Pops before this arc's cost is known are stamped `step`; those after, `step + 1`, the arc's
    // own stamp, since what they drop still lay on its ceiling.
    const std::int32_t step = 2 * order_++;
    PopAbove(open, apex_weight, step);
    // The kept side whole, and the fan from the lighter end over the open side's ceiling: that
    // side's products less what its remaining arcs cover (their gains), then those arcs' costs.
    const Number cost = kept.cost + (lighter_low ? path_right : path_left) * apex_weight -
                        open.gain * apex_weight + open.cost;
    a_.decided[i] = step + 1;
    PopAbove(kept, apex_weight, step);
    Pile<Number> all{Meld(kept.root, open.root), kept.cost + open.cost, kept.gain + open.gain};
    const Number gain = path_left + path_right - Product(low, high);
    Settle(all, cost, gain, step + 1);
    Push(v, all, cost, gain);
  }

  void Push(std::int32_t v, Pile<Number>& pile, const Number& cost, const Number& gain) {
    const std::size_t i = Index(v);
    a_.delta_cost[i] = cost - pile.cost;
    a_.delta_gain[i] = gain - pile.gain;
    a_.near_s[i] = Approx(a_.delta_cost[i]) / Approx(a_.delta_gain[i]);
    a_.child[i] = a_.sibling[i] = kNone;
    a_.popped[i] = kNeverPopped;
    a_.pile_root[i] = Meld(pile.root, v);
    a_.pile_cost[i] = cost;
    a_.pile_gain[i] = gain;
  }

  // --- The rebuilding: the triangulation's edges, top down.

  void Emit(std::int32_t a, std::int32_t b) {
    std::int32_t x = Original(a), y = Original(b);
    if (x > y) {
      const std::int32_t t = x;
      x = y;
      y = t;
    }
    a_.edge_low[Index(edges_)] = x;
    a_.edge_high[Index(edges_)] = y;
    ++edges_;
  }

  void Rebuild() {
    for (std::int32_t r = 0; r <= n_; ++r) Emit(r, r + 1);
    // Both ends of the whole polygon's arc are vertex 0, so its two arcs are one edge, 0 to v.
    const std::size_t i = Index(root_);
    if (root_ > 1 && root_ < n_) Emit(0, root_);
    std::int32_t depth = 0;
    if (a_.left[i] != kNone) a_.visits[Index(depth++)] = {a_.left[i], 0, root_, kKeptQuiet, 0};
    if (a_.right[i] != kNone) {
      a_.visits[Index(depth++)] = {a_.right[i], root_, n_ + 1, kKeptQuiet, 0};
    }
    while (depth > 0 && !stopped_) {
      const Visit visit = a_.visits[Index(--depth)];
      Step();
      if (visit.apex < 0 || a_.popped[Index(visit.node)] >= visit.decided) {
        depth = Keep(visit, depth);
      } else {
        depth = Pass(visit, depth);
      }
    }
  }

  // A kept arc: its edge, its lighter end's side kept too, the other side under its fan.
  std::int32_t Keep(const Visit& visit, std::int32_t depth) {
    const std::size_t i = Index(visit.node);
    if (visit.apex != kKeptQuiet) Emit(visit.low, visit.high);
    const bool lighter_low = Less(visit.low, visit.high);
    const std::int32_t apex = lighter_low ? visit.low : visit.high;
    const std::int32_t kept = lighter_low ? a_.left[i] : a_.right[i];
    const std::int32_t open = lighter_low ? a_.right[i] : a_.left[i];
    const std::int32_t v = visit.node;
    if (kept != kNone) {
      a_.visits[Index(depth++)] =
          lighter_low ? Visit{kept, visit.low, v, kKept, 0} : Visit{kept, v, visit.high, kKept, 0};
    }
    if (open != kNone) {
      a_.visits[Index(depth++)] = lighter_low ? Visit{open, v, visit.high, apex, a_.decided[i]}
                                              : Visit{open, visit.low, v, apex, a_.decided[i]};
    }
    return depth;
  }

  // An arc dropped under a fan: its middle vertex is on the fan's ceiling.
  std::int32_t Pass(const Visit& visit, std::int32_t depth) {
    const std::size_t i = Index(visit.node);
    Emit(visit.apex, visit.node);
    if (a_.left[i] != kNone) {
      a_.visits[Index(depth++)] = {a_.left[i], visit.low, visit.node, visit.apex, visit.decided};
    }
    if (a_.right[i] != kNone) {
      a_.visits[Index(depth++)] = {a_.right[i], visit.node, visit.high, visit.apex, visit.decided};
    }
    return depth;
  }

  // --- The cuts: the triangle over the product of M(a+1) ... Mc is a, b, c with b the greatest
  // neighbour of a below c; so each vertex's neighbours above it, greatest first, give the cuts.

  void SortNeighbours() {
    const std::size_t vertices = Index(n_) + 1;
    for (std::size_t v = 0; v <= vertices; ++v) a_.starts[v] = a_.next[v] = 0;
    for (std::int32_t e = 0; e < edges_; ++e) {
      ++a_.starts[Index(a_.edge_high[Index(e)]) + 1];
      ++a_.next[Index(a_.edge_low[Index(e)]) + 1];
    }
    for (std::size_t v = 1; v <= vertices; ++v) {
      a_.starts[v] += a_.starts[v - 1];
      a_.next[v] += a_.next[v - 1];
    }
    for (std::int32_t e = 0; e < edges_; ++e) {
      a_.by_high[Index(a_.starts[Index(a_.edge_high[Index(e)])]++)] = a_.edge_low[Index(e)];
    }
    // starts[c] is now the end of c's lower neighbours; going down c fills each list greatest
    // first.
    for (std::size_t c = vertices; c-- > 0;) {
      const std::int32_t begin = c == 0 ? 0 : a_.starts[c - 1];
      for (std::int32_t k = begin; k < a_.starts[c]; ++k) {
        a_.neighbours[Index(a_.next[Index(a_.by_high[Index(k)])]++)] = static_cast<std::int32_t>(c);
      }
    }
  }

  void WriteCuts(std::span<std::int32_t> cuts) {
    SortNeighbours();
    // next[a] is the end of a's list; where each list begins, kept in starts, walks down it.
    for (std::size_t a = 0; a <= Index(n_); ++a) a_.starts[a] = a == 0 ? 0 : a_.next[a - 1];
    std::int32_t* const stack = a_.edge_low;  // the edges are read: two slots per product
    std::size_t depth = 0, written = 0;
    stack[depth++] = 0;
    stack[depth++] = n_;
    while (depth > 0) {
      const std::int32_t c = stack[--depth], a = stack[--depth];
      // A triangulation gives a its next neighbour b between a and c; anything else is a fault,
      // which stops the cuts with one that no bracketing has.
      const bool listed = a_.starts[Index(a)] + 1 < a_.next[Index(a)];
      const std::int32_t b = listed ? a_.neighbours[Index(++a_.starts[Index(a)])] : 0;
      if (b <= a || b >= c) {
        cuts[written] = 0;
        return;
      }
      cuts[written++] = b;
      if (c - b >= 2) {
        stack[depth++] = b;
        stack[depth++] = c;
      }
      if (b - a >= 2) {
        stack[depth++] = a;
        stack[depth++] = b;
      }
    }
  }

  std::span<const std::int32_t> dims_;
  std::int32_t n_;
  const Progress& progress_;
  std::int32_t shift_ = 0;
  Layout a_{};
  std::uint64_t done_ = 0;
  std::uint64_t total_steps_ = 2 * static_cast<std::uint64_t>(n_);
  std::uint64_t report_mask_ = ReportMask(total_steps_);
  std::int32_t order_ = 0;
  std::int32_t root_ = kNone;
  std::int32_t edges_ = 0;
  Number least_ = 0;
  bool stopped_ = false;
};

}  // namespace

std::size_t HuShingWorkspaceSize(std::size_t matrices, bool wide) {
  if (matrices > kHuShingMaxMatrices) return 0;
  return wide ? HuShing<Count>::WorkspaceSize(matrices) : HuShing<std::int64_t>::WorkspaceSize(matrices);
}

template <typename Number>
Count OrderByHuShing(std::span<const std::int32_t> dims, std::span<std::byte> workspace,
                     std::span<std::int32_t> cuts, const Progress& progress) {
  if (dims.size() < 3) return 0;
  HuShing<Number> run(dims, workspace.data(), progress);
  return run.Order(cuts);
}

template Count OrderByHuShing<std::int64_t>(std::span<const std::int32_t>, std::span<std::byte>,
                                            std::span<std::int32_t>, const Progress&);
template Count OrderByHuShing<Count>(std::span<const std::int32_t>, std::span<std::byte>,
                                     std::span<std::int32_t>, const Progress&);

}  // namespace matchain::internal
