// How far a long computation has come, for a caller that shows it: the computation tells it now
// and then, a few thousand times a run at most, and not at all when no one listens.
#ifndef CHAIN_PROGRESS_H_
#define CHAIN_PROGRESS_H_

#include <cstdint>

namespace matchain {

struct Progress {
  void (*report)(void* context, std::uint64_t done, std::uint64_t total) = nullptr;
  void* context = nullptr;

  void Tell(std::uint64_t done, std::uint64_t total) const {
    if (report != nullptr) report(context, done, total);
  }
};

}  // namespace matchain

#endif  // CHAIN_PROGRESS_H_
