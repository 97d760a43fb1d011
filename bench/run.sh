#!/usr/bin/env bash
# Builds, starts a sandbox server, runs the benchmarks, stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target bench_duplication bench_typing
sandbox=$(pwd)/build/bench-sandbox
trap 'scripts/sandbox-server.sh stop "$sandbox"' EXIT
scripts/sandbox-server.sh start "$sandbox" >/dev/null
set -a
# shellcheck disable=SC1091
. "$sandbox/env"
set +a
build/bench/bench_duplication
build/bench/bench_typing
