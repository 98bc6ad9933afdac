# Shared by the set-up commands: the package list and the build helper.
BUILD_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev pkg-config
    libfreetype-dev fonts-wine zlib1g-dev libpng-dev libssl-dev libsdl2-dev)
# zlib, libpng and OpenSSL are linked into benchmarks only, to compare our decoders with them.

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
