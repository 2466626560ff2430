// Loads the plugin named by its argument and orders the textbook's chain through it.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* const plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  using Order = long long (*)(const int*, std::size_t, char*, std::size_t);
  const auto order = reinterpret_cast<Order>(dlsym(plugin, "plugin_order"));
  if (order == nullptr) return 1;
  const int dims[] = {30, 35, 15, 5, 10, 20, 25};
  char text[64];
  const long long count = order(dims, sizeof dims / sizeof dims[0], text, sizeof text);
  std::printf("%lld %s\n", count, text);
  return dlclose(plugin);
}
