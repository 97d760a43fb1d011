#!/usr/bin/env bash
# The style and the faults a compiler does not see: every tracked .cpp and
# .h as .clang-format lays it out, and clang-tidy's checks (.clang-tidy)
# over the project's own sources, from a build folder's
# compile_commands.json. Exits non-zero on any finding.
#   scripts/lint.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/lint.sh BUILD_DIR}
status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "lint: the files above are not laid out as .clang-format says (clang-format -i FILE)" >&2
    status=1
fi
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$(pwd)/(app|bench|config|db|duplication|engine|tests)/" \
    >"$build/clang-tidy.log" 2>&1; then
    grep -E "(warning|error): " "$build/clang-tidy.log" | sort -u >&2 || cat "$build/clang-tidy.log" >&2
    echo "lint: clang-tidy found the faults above (all of it in $build/clang-tidy.log)" >&2
    status=1
fi
exit $status
