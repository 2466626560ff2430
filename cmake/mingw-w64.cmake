# What both Windows cross builds share; the toolchain file that includes it sets MATCHAIN_MINGW_TRIPLE
# and CMAKE_SYSTEM_PROCESSOR. Debian's mingw-w64 with the posix thread model, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${MATCHAIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MATCHAIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MATCHAIN_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MATCHAIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under wine (32-bit ones need Debian's wine32).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
