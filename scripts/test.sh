#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages), builds and runs the whole test suite
# with GCC, builds and runs it again with clang in Release, then under AddressSanitizer +
# UndefinedBehaviorSanitizer, and the multi-threaded tests under ThreadSanitizer. Every build treats
# warnings as errors.
# Usage: scripts/test.sh            (from anywhere; build trees go to build/, build-clang/, build-asan/,
#                                    build-tsan/; JOBS sets the parallel jobs, by default one per core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

jobs=${JOBS:-$(nproc)}
# run_suite DIR BUILD_TYPE [CMAKE_OPTION...]; TARGETS and TESTS (a ctest -R pattern) narrow the run when set.
run_suite() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DQUENDALE_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
  if [ -n "${TARGETS:-}" ]; then
    # One target per call: make's parallel goals would otherwise build shared libraries twice at once.
    for target in $TARGETS; do
      cmake --build "$dir" -j "$jobs" --target "$target"
    done
  else
    cmake --build "$dir" -j "$jobs"
  fi
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900 ${TESTS:+-R "$TESTS"}
}

echo "== build and test"
run_suite build RelWithDebInfo
echo "== build and test with clang in Release"
run_suite build-clang Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan RelWithDebInfo -DQUENDALE_SANITIZE=address,undefined -DQUENDALE_BUILD_BENCH=OFF
echo "== build and test the multi-threaded tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  TARGETS="core_concurrency_tests iplug_tests editor_concurrency_tests hostinterface_tests" \
  TESTS="QuendaleConcurrency|IPlugQueue|EditorConcurrency|HostLifetime|HostRestoreConcurrency" \
  run_suite build-tsan RelWithDebInfo -DQUENDALE_SANITIZE=thread -DQUENDALE_BUILD_BENCH=OFF
