// A plugin: a shared object with the installed archive linked in, which a program loads by dlopen.
#include <matchain/matchain.h>

#include <cstddef>
#include <cstring>

// Writes the bracketing of the chain `dims` (`size` of them) to `text`, which holds `capacity`
// bytes; returns the least count's low 64 bits, or -1 for a failure or too small a buffer.
extern "C" long long plugin_order(const int* dims, std::size_t size, char* text, std::size_t capacity) {
  const matchain::ChainOrder order = matchain::OrderChain(std::span<const int>(dims, size));
  if (!order.ok() || order.bracketing().size() >= capacity) return -1;
  std::memcpy(text, order.bracketing().data(), order.bracketing().size());
  text[order.bracketing().size()] = '\0';
  return static_cast<long long>(order.count().low);
}
