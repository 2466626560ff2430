# Cross build of the 32-bit ARM Linux program with Debian's g++-arm-linux-gnueabi: ARMv5TE code in
# the ARM instruction set and no floating point, so that the static program runs on every 32-bit ARM
# Linux, from the ARMv6 of the first Raspberry Pi and the Pi Zero up, with armel or armhf userland.
set(MATCHAIN_LINUX_TRIPLE arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
set(CMAKE_C_FLAGS_INIT "-march=armv5te -marm")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -marm")
# Test programs run under user-mode qemu as the Pi Zero's core (ARM1176, ARMv6), so that an
# instruction newer than that fails the tests.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -cpu arm1176)
