#!/usr/bin/env bash
# Checks which folder may include which, as the README's architecture section lays it out, and
# that the hosts hand their services to the runtime only through the bridge. Prints every breach
# and exits 1 when there is one.
set -uo pipefail
ROOT=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$ROOT"
status=0

# The project's own includes ("folder/File.h") in the sources below the given folders.
includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$@" 2>/dev/null
}

# breach RULE LINES: reports the offending lines, if any, under RULE.
breach() {
    if [[ -n "$2" ]]; then
        echo "layering: $1" >&2
        echo "$2" | sed 's/^/    /' >&2
        status=1
    fi
}

breach "the runtime includes no game, host, replay or tool header" \
    "$(includes runtime | grep -E '"(game|host|replay|tools)/')"
breach "runtime/sys includes nothing above it" \
    "$(includes runtime/sys | grep -E '"(runtime|game|host|replay|tools)/' | grep -vE '"runtime/sys/')"
breach "replay/, the host backends and the libretro core include no runtime/lcdui header" \
    "$(includes replay host/sdl host/win32 host/libretro | grep -E '"runtime/lcdui/')"
breach "the host backends include no runtime/bridge header" \
    "$(includes host/sdl host/win32 | grep -E '"runtime/bridge/')"
breach "host/ outside its backends includes no backend header" \
    "$(find host -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
        xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"host/[^"/]+/')"

# Below the bridge the hosts see only the service interfaces they implement and the libraries
# they use on their own: the OS seam, the archive reader and SHA-256, and (the SDL and Windows
# backends) the music engine.
breach "host/ and replay/ include of the runtime only the bridge, the OS seam and the service interfaces" \
    "$(includes host replay | grep -E '"runtime/' | grep -vE '"runtime/(bridge|sys)/' |
        grep -vE '"runtime/(lang/Log|media/SoundOutput|rms/StoreFiles|io/Zip|io/Sha256)\.h"' |
        grep -vE '^host/(sdl|win32|libretro)/[^:]*:[0-9]+:.*"runtime/media/music/')"

# The runtime's services are installed by startGame alone.
breach "no host calls a runtime service setter: the services go to startGame in one record" \
    "$(grep -rnE --include='*.h' --include='*.cpp' \
        '\b(setLogSink|setSoundOutput|setStoreFiles|setPortOptions|setSaveDir|setThrowHook|setTraceStream|resourceTable|dataDir)\(' \
        host replay)"

exit $status
