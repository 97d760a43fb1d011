#!/usr/bin/env bash
# Installs what is missing, builds, starts a sandbox Firebird server, runs
# every test with ctest, stops the server, and exits non-zero on any failure.
#   ./test.sh            the whole suite
#   ./test.sh --lint     also checks the layout (.clang-format) and
#                        clang-tidy's checks (.clang-tidy): scripts/lint.sh
#   ./test.sh --asan     also builds in build-asan/ with AddressSanitizer and
#                        leak checking and runs the database tests there
#   ./test.sh --tsan     also builds in build-tsan/ with ThreadSanitizer and
#                        runs the engine's and the controller's tests there
#                        (tests/tsan.supp: the Firebird client's own races)
#   ./test.sh --windows  also makes the Windows toolchain when its cache is
#                        missing (packaging/windows/toolchain.sh, about 40
#                        CPU-minutes the first time), cross-builds into
#                        build-windows/, makes the MSI, runs the Windows
#                        tests and the installer under Wine
# The options combine. DUPLICATION_WERROR=ON (as .ci/run sets it) makes
# every warning an error.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

asan=0 tsan=0 lint=0 windows=0
for option in "$@"; do
    case $option in
    --asan) asan=1 ;;
    --tsan) tsan=1 ;;
    --lint) lint=1 ;;
    --windows) windows=1 ;;
    *)
        echo "test.sh: unknown option $option (--lint, --asan, --tsan, --windows)" >&2
        exit 2
        ;;
    esac
done

scripts/install-dependencies.sh

jobs=$(nproc)
werror=-DDUPLICATION_WERROR=${DUPLICATION_WERROR:-OFF}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$werror" >/dev/null
cmake --build build -j "$jobs"
if ((asan)); then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUPLICATION_ASAN=ON "$werror" >/dev/null
    cmake --build build-asan -j "$jobs"
fi
tsan_tests=(watch_tests password_tests session_tests controller_tests)
if ((tsan)); then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUPLICATION_TSAN=ON "$werror" >/dev/null
    cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
fi

if ((windows)); then
    windows_prefix=$(packaging/windows/toolchain.sh)
    DUPLICATION_WINDOWS_PREFIX=$windows_prefix cmake --preset windows -DBUILD_TESTING=ON "$werror" >/dev/null
    cmake --build build-windows -j "$jobs"
    windows_msi=$(packaging/windows/package.sh build-windows "$windows_prefix" build-windows/out | tail -1)
fi

status=0
if ((lint)); then
    scripts/lint.sh build || status=1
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

# A test that hangs fails after five minutes rather than holding the run;
# the longest takes two on two busy cores.
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$jobs") || status=1
if ((asan)); then
    (cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
        ctest --output-on-failure --timeout 600 -j "$jobs" -L database) || status=1
fi
if ((tsan)); then
    # Any report fails the program (exit code 66); one program at a time.
    for test in "${tsan_tests[@]}"; do
        echo "ThreadSanitizer: $test"
        TSAN_OPTIONS="suppressions=$root/tests/tsan.supp second_deadlock_stack=1 halt_on_error=1" \
            timeout 1800 "build-tsan/tests/$test" --gtest_brief=1 || status=1
    done
fi
if ((windows)); then
    packaging/windows/run-tests.sh build-windows "$windows_prefix" "$windows_msi" || status=1
fi
exit $status
