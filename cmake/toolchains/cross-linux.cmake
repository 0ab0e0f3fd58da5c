# Shared by the cross toolchain files: DROVN_CROSS_TRIPLE and DROVN_CROSS_QEMU are set first.
# Debian's cross compilers (g++-<triple>) with the target's C and C++ libraries in
# /usr/<triple>; programs run under user-mode emulation (qemu-user-static).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DROVN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DROVN_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${DROVN_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DROVN_CROSS_QEMU} -L /usr/${DROVN_CROSS_TRIPLE})
