// Times the library's OrderChain on the dimensions in a file (one run after one to warm up) and
// prints the milliseconds, the method and the count, for bench/js.mjs to set beside the npm
// package's order() of the same chain.
//
//   order_chain_time DIMS-FILE
#include <matchain/matchain.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "r");
  if (file == nullptr) return 2;
  std::vector<std::int64_t> dims;
  long long value = 0;
  while (std::fscanf(file, "%lld", &value) == 1) dims.push_back(value);
  std::fclose(file);
  double ms = 0;
  for (int run = 0; run < 2; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const matchain::ChainOrder order = matchain::OrderChain(dims);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!order.ok()) return 1;
    if (run == 1) {
      std::printf("%.2f %s %s\n", ms, std::string(MethodName(order.method())).c_str(),
                  std::string(order.count_text()).c_str());
    }
  }
  return 0;
}
