# Shared by the set-up commands: the package list and the build helper.
BUILD_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev pkg-config
    libsdl2-dev libfluidsynth-dev timgm6mb-soundfont libfreetype-dev fonts-wine
    zlib1g-dev libpng-dev libssl-dev libzstd-dev)
# zlib, libpng and OpenSSL are linked into benchmarks only, to compare our decoders with them.
# The tests also need these: the first window's check looks at the program on a virtual display
# with a window manager; the libretro core's check plays it in Debian's RetroArch.
TEST_PACKAGES=(xvfb openbox x11-utils xdotool wmctrl imagemagick retroarch)
# The Windows programs: the cross compiler (POSIX threads, for std::thread), wine to run them, and
# for the window a virtual display, a window manager and the X tools that look at it from outside.
WINDOWS_PACKAGES=(mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb openbox x11-utils xdotool
    wmctrl imagemagick)

# Compile jobs and test processes: CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL from the
# environment when set (a shared machine), else one per core.
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
TEST_JOBS=${CTEST_PARALLEL_LEVEL:-$JOBS}

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}
