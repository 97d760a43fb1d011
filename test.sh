#!/usr/bin/env bash
# Installs what is missing, builds, starts a sandbox Firebird server, runs
# every test with ctest, stops the server, and exits non-zero on any failure.
#   ./test.sh            the whole suite
#   ./test.sh --asan     also build in build-asan/ with AddressSanitizer and
#                        leak checking and run the database tests there
# It also builds the program once as a packager would (build-release/,
# CMAKE_BUILD_TYPE=Release), without running it. DUPLICATION_WERROR=ON
# (as .ci/run sets it) makes every warning an error.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

asan=0
[[ ${1:-} == --asan ]] && asan=1

scripts/install-dependencies.sh

jobs=$(nproc)
werror=-DDUPLICATION_WERROR=${DUPLICATION_WERROR:-OFF}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$werror" >/dev/null
cmake --build build-release -j "$jobs"
if ((asan)); then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUPLICATION_ASAN=ON "$werror" >/dev/null
    cmake --build build-asan -j "$jobs"
fi

sandbox=$root/build/sandbox
# Tests that restart a server run one of their own below the sandbox; a test
# that died leaves it running, so it is stopped here too.
stop_server() {
    local private
    for private in "$sandbox"/private_*; do
        [[ -d $private ]] && scripts/sandbox-server.sh stop "$private" || true
    done
    scripts/sandbox-server.sh stop "$sandbox" || true
}
trap stop_server EXIT
trap 'exit 130' INT TERM
stop_server
scripts/sandbox-server.sh start "$sandbox"
set -a
# shellcheck disable=SC1091
. "$sandbox/env"
set +a

status=0
# A test that hangs fails after five minutes rather than holding the run;
# the longest takes two on two busy cores.
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$jobs") || status=1
if ((asan)); then
    (cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
        ctest --output-on-failure -j "$jobs" -L database) || status=1
fi
exit $status
