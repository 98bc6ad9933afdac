#!/usr/bin/env bash
# Checks which folder may include which, as cmake/layers.txt lays it out (the README's architecture
# section explains it), and that the hosts hand their services to the runtime only through the
# bridge. The build enforces the same table through each target's include root; this check reads
# the sources, so it also covers headers no target compiles and names every breach at once.
# Prints every breach and exits 1 when there is one.
#
#   check-layering.sh [ROOT]    ROOT: the tree to check (default: this script's repository)
set -uo pipefail
ROOT=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$ROOT"
status=0

# The project's own includes ("folder/File.h", or <folder/File.h> naming a folder of the tree) in
# the layered folders, as FILE:LINE:TEXT.
includes() {
    grep -rnE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]*/|<(runtime|game|host|replay|tools|tests)/)' \
        runtime game host replay tools 2>/dev/null
}

# Every include the table does not allow. A path belongs to the layer with the longest folder
# holding it; an include is allowed within its layer, to a layer named on the includer's line and
# to a header named there by path. Anything outside every layer (tests/, docs/) is never allowed.
layering_breaches() {
    includes | awk -v table=cmake/layers.txt '
        BEGIN {
            while ((getline line < table) > 0) {
                if (line !~ /^[a-z]/) continue
                count = split(line, word, /[ \t]+/)
                name = word[1]
                layers[++layerCount] = name
                folder[name] = word[2]
                for (i = 3; i <= count; i++) may[name, word[i]] = 1
            }
        }
        function layerOf(path,    i, name, best, bestLength) {
            best = ""; bestLength = 0
            for (i = 1; i <= layerCount; i++) {
                name = layers[i]
                if (index(path "/", folder[name]) == 1 && length(folder[name]) > bestLength) {
                    best = name; bestLength = length(folder[name])
                }
            }
            return best
        }
        {
            split($0, part, ":")
            file = part[1]
            header = $0
            sub(/^[^"<]*["<]/, "", header)
            sub(/[">].*$/, "", header)
            from = layerOf(file)
            to = layerOf(header)
            if (to != "" && (to == from || (from, to) in may || (from, header) in may)) next
            printf "%s:%s: %s (%s) may not include %s\n", file, part[2], folder[from], from, header
        }'
}

breach() {
    if [[ -n "$2" ]]; then
        echo "layering: $1" >&2
        echo "$2" | sed 's/^/    /' >&2
        status=1
    fi
}

if [[ ! -f cmake/layers.txt ]]; then
    echo "layering: no cmake/layers.txt in $ROOT" >&2
    exit 1
fi

breach "each folder includes only what cmake/layers.txt lets its layer include" "$(layering_breaches)"

# The runtime's services are installed by startGame alone.
breach "no host calls a runtime service setter: the services go to startGame in one record" \
    "$(grep -rnE --include='*.h' --include='*.cpp' \
        '\b(setLogSink|setSoundOutput|setStoreFiles|setPortOptions|setSaveDir|setThrowHook|setTraceStream|resourceTable|dataDir)\(' \
        host replay)"

exit $status
