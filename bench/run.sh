#!/usr/bin/env bash
# Builds, starts a sandbox server, runs the benchmarks, stops the server. The
# plannings they measure on are made once and kept in build/bench-data.
# Prints ratios; nothing is asserted.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target bench_duplication bench_run bench_typing bench_question \
    bench_growth
sandbox=$(pwd)/build/bench-sandbox
trap 'scripts/sandbox-server.sh stop "$sandbox"' EXIT
scripts/sandbox-server.sh start "$sandbox" >/dev/null
set -a
# shellcheck disable=SC1091
. "$sandbox/env"
set +a
echo "== The procedure against the plain statement"
build/bench/bench_duplication
echo
echo "== The question before a copy"
build/bench/bench_question
echo
echo "== The tool's own work"
build/bench/bench_run
echo
echo "== How the work grows with the planning's history (BENCH_LARGE=1 adds plannings of 5 and 10 million)"
build/bench/bench_growth
echo
echo "== Typing into the source start"
build/bench/bench_typing
