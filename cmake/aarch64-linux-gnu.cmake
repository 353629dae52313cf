# Cross build for 64-bit ARM Linux with Debian's cross compiler and the multiarch arm64 libraries
# (g++-aarch64-linux-gnu, libpng-dev:arm64 and friends, libstdc++6:arm64, qemu-user), as
# scripts/install-deps sets them up:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DVUELO_WINDOW=OFF -DVUELO_VIDEO=OFF -DBUILD_TESTING=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The compiler names its multiarch directory, aarch64-linux-gnu, so find_package and find_library
# look in /usr/lib/aarch64-linux-gnu and never in the build machine's own library directory.

# pkg-config reads the arm64 .pc files and the architecture-independent ones only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs the build runs (the default data set) run under user-mode emulation with the arm64
# loader, C library and libraries of the multiarch install, as on an arm64 Debian machine. Not
# with -L /usr/aarch64-linux-gnu: that takes the cross compiler's loader but still finds the
# multiarch C library, and a loader and C library of two builds hang at the first new thread.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
