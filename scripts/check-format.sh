#!/usr/bin/env bash
# Fails when a C++ source of the repository differs from what the one .clang-format makes of it,
# and names each such file. `scripts/check-format.sh --fix` formats them in place instead.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
"$ROOT/scripts/packages.sh" clang-format

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${sources[@]}" 2>"$report"; then
    grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning)' "$report" | cut -d: -f1 | sort -u |
        sed 's/^/   not formatted: /'
    echo "   run scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "   every source is formatted"
