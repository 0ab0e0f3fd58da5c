# 64-bit ARM (arm64), as the phones run it.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DROVN_CROSS_TRIPLE aarch64-linux-gnu)
set(DROVN_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
