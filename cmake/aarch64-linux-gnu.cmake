# Cross build of the ARM64 Linux program with Debian's g++-aarch64-linux-gnu.
set(MATCHAIN_LINUX_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
# Test programs run under user-mode qemu, called directly: no binfmt registration is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
