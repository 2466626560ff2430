// How far a long computation has come, for a caller that shows it: the computation tells it now
// and then, a few thousand times a run at most, and not at all when no one listens. After each
// report it asks `stop` whether to give up: a computation that is stopped returns soon after, and
// what it leaves is then of no use.
#ifndef CHAIN_PROGRESS_H_
#define CHAIN_PROGRESS_H_

#include <cstdint>

namespace matchain::internal {

struct Progress {
  void (*report)(void* context, std::uint64_t done, std::uint64_t total) = nullptr;
  void* context = nullptr;
  bool (*stop)(void* context) = nullptr;

  // False when the computation is to stop.
  bool Tell(std::uint64_t done, std::uint64_t total) const {
    if (report != nullptr) report(context, done, total);
    return stop == nullptr || !stop(context);
  }
};

}  // namespace matchain::internal

#endif  // CHAIN_PROGRESS_H_
