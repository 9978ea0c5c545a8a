#!/usr/bin/env bash
# Formats the tree's C++ sources with its .clang-format (clang-format 14, as Debian 12 has it),
# or with --check only reports the files that are not formatted and fails when there are any.
# The controller's C headers and the ARM test programs keep the controller's own layout; a
# hand-aligned table inside a source is fenced with "// clang-format off/on".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^src/generation/headers/' \
    -e '^tests/generation/arm/')
if [ "${1:-}" = "--check" ]; then
    bad=()
    for f in "${files[@]}"; do
        clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
    done
    if [ ${#bad[@]} -gt 0 ]; then
        printf 'not formatted (bash tools/format.sh fixes it): %s\n' "${bad[@]}"
        exit 1
    fi
    echo "formatted: ${#files[@]} files"
else
    clang-format -i "${files[@]}"
fi
