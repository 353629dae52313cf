# Cross build for 64-bit ARM Linux with Debian's cross compiler and the multiarch arm64 libraries
# (g++-aarch64-linux-gnu, libpng-dev:arm64 and friends, qemu-user), as scripts/install-deps sets
# them up:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DVUELO_WINDOW=OFF -DVUELO_VIDEO=OFF -DBUILD_TESTING=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The compiler names its multiarch directory itself; setting it here too makes every find_* look
# in /usr/lib/aarch64-linux-gnu and never in the build machine's own library directory.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_IGNORE_PREFIX_PATH /usr/lib/x86_64-linux-gnu)

# pkg-config reads the arm64 .pc files and the architecture-independent ones only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs the build runs (the default data set) and the tests run under user-mode emulation,
# with the arm64 loader and libraries of the multiarch install.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
