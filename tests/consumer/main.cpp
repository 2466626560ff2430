// Orders the dimensions given as arguments and prints the count and the bracketing, or the failure.
#include <matchain/matchain.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::int64_t> dims;
  for (int i = 1; i < argc; ++i) dims.push_back(std::strtoll(argv[i], nullptr, 10));
  const matchain::ChainOrder order = matchain::OrderChain(dims);
  if (!order.ok()) {
    std::fprintf(stderr, "%d %s\n", static_cast<int>(order.error_code()),
                 std::string(order.error_message()).c_str());
    return 1;
  }
  std::printf("%s %s %s\n", std::string(order.count_text()).c_str(),
              std::string(order.bracketing()).c_str(), std::string(MethodName(order.method())).c_str());
  return 0;
}
