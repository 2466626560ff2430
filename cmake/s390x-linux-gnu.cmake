# Cross build for IBM Z (s390x) with Debian's g++-s390x-linux-gnu: a big-endian machine, built for
# the tests only, so that code that depends on byte order fails them. It is not shipped.
set(MATCHAIN_LINUX_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static)
