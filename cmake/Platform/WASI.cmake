# What CMake needs to know of WASI, which it does not know itself: programs are .wasm modules,
# linked statically, with the Unix-like layout of wasi-libc.
include(Platform/UnixPaths)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
