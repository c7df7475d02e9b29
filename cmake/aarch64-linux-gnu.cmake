# aarch64-linux-gnu.cmake: cross-compiling for 64-bit Arm Linux with Debian's
# g++-aarch64-linux-gnu, against Debian's arm64 packages installed beside the
# host's own (multiarch: libc6:arm64, libstdc++6:arm64, libsdl2-dev:arm64,
# all through scripts/install-deps --aarch64). Everything built runs under
# qemu-aarch64 on that multiarch root (the loader /lib/ld-linux-aarch64.so.1,
# the libraries in /usr/lib/aarch64-linux-gnu): the build-time tools (the
# module composer, the embedder, ...), the tests under ctest and the
# programs, the viewer on an X display. Not with `-L /usr/aarch64-linux-gnu`:
# that loader is the cross toolchain's C library's, but once libc6:arm64 is
# installed it finds libc6:arm64's libc.so.6 (another build) through the
# host's ld.so.cache, and the mixed pair hangs in fork and in threads.
#   cmake --preset aarch64        (or -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Headers, libraries and packages of the target only; programs of the host.
# The target's libraries are the cross toolchain's (/usr/aarch64-linux-gnu)
# and the multiarch ones (SDL2's CMake package is
# /usr/lib/aarch64-linux-gnu/cmake/SDL2): under the root / libraries and
# packages are looked for in the aarch64-linux-gnu folders, never the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
