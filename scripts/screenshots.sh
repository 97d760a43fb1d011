#!/usr/bin/env bash
# Renders the README's pictures into docs/: the window on the sample database
# and the question "Copier le planning ?" with its counts and its three
# warnings, offscreen, against a sandbox server started for the purpose.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target make-screenshots
sandbox=$(pwd)/build/screenshot-sandbox
trap 'scripts/sandbox-server.sh stop "$sandbox"' EXIT
scripts/sandbox-server.sh start "$sandbox" >/dev/null
set -a
# shellcheck disable=SC1091
. "$sandbox/env"
set +a
build/tests/make-screenshots docs
