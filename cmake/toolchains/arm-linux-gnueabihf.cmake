# 32-bit ARM (armhf: ARMv7 with hardware floating point), as older phones run it.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DROVN_CROSS_TRIPLE arm-linux-gnueabihf)
set(DROVN_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
# GCC notes that the passing of some arguments changed in GCC 7.1; every part of this build is
# compiled by the one compiler, so the note says nothing here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
