#!/usr/bin/env bash
# Builds zstd for the Windows programs: Debian ships no mingw-w64 build of it, so its Debian source
# package (the same version the Linux build links) is fetched and its library compiled with the cross
# compiler, static and single-threaded, into a prefix the cross build's find logic searches.
#   scripts/mingw-zstd.sh PREFIX
# Does nothing when PREFIX already holds the library. Adds deb-src entries for the system's
# suites when apt has none.
set -euo pipefail
PREFIX=${1:?usage: mingw-zstd.sh PREFIX}
[[ -f "$PREFIX/lib/libzstd.a" && -f "$PREFIX/include/zstd.h" ]] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi

has_source_entry() {
    grep -rqsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
# Source entries beside the machine's own Debian entries (its suites, security updates included,
# so that the sources are those of the installed libzstd-dev), or for its release when it has none
# in the deb822 form.
source_entries() {
    local own=/etc/apt/sources.list.d/debian.sources
    if [[ -f "$own" ]]; then
        sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$own"
        return
    fi
    if grep -qsE '^deb[[:space:]].*debian' /etc/apt/sources.list; then
        grep -E '^deb[[:space:]].*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /'
        return
    fi
    . /etc/os-release
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$VERSION_CODENAME" "$VERSION_CODENAME"
}
if ! has_source_entry; then
    echo "Adding deb-src entries beside the system's Debian entries (for the zstd sources)"
    entries=$(source_entries)
    target=/etc/apt/sources.list.d/veyraplus-sources.sources
    [[ "$entries" == deb-src* ]] && target=/etc/apt/sources.list.d/veyraplus-sources.list
    printf '%s\n' "$entries" | "${as_root[@]}" tee "$target" >/dev/null
    "${as_root[@]}" apt-get update -qq
fi

WORK="$PREFIX.src"
rm -rf "$WORK"
mkdir -p "$WORK"
(cd "$WORK" && apt-get source -qq libzstd >/dev/null)
SRC=$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name 'libzstd-*' | head -n 1)
[[ -n "$SRC" ]] || { echo "apt-get source libzstd left no source folder in $WORK" >&2; exit 1; }

# The decoder's x86-64 assembly is written for ELF and Mach-O only; the C fall-back is used instead.
make -C "$SRC/lib" -j "${JOBS:-$(nproc)}" libzstd.a \
    CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
    CFLAGS="-O2" CPPFLAGS="-DZSTD_DISABLE_ASM" ZSTD_LEGACY_SUPPORT=0 >/dev/null
mkdir -p "$PREFIX/lib" "$PREFIX/include"
cp "$SRC/lib/zstd.h" "$SRC/lib/zstd_errors.h" "$SRC/lib/zdict.h" "$PREFIX/include/"
cp "$SRC/lib/libzstd.a" "$PREFIX/lib/"
echo "zstd $(basename "$SRC") for mingw-w64 in $PREFIX"
