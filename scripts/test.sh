#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages), builds and runs the whole test suite,
# then builds and runs it again under AddressSanitizer + UndefinedBehaviorSanitizer, and the
# multi-threaded tests under ThreadSanitizer.
# Usage: scripts/test.sh            (from anywhere; build trees go to build/, build-asan/, build-tsan/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

jobs=$(nproc)
# run_suite DIR [CMAKE_OPTION...]; TARGETS and TESTS (a ctest -R pattern) narrow the run when set.
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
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
run_suite build
echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DQUENDALE_SANITIZE=address,undefined -DQUENDALE_BUILD_BENCH=OFF
echo "== build and test the multi-threaded tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  TARGETS="core_concurrency_tests iplug_tests editor_concurrency_tests hostinterface_tests" \
  TESTS="QuendaleConcurrency|IPlugQueue|EditorConcurrency|HostLifetime|HostRestoreConcurrency" \
  run_suite build-tsan -DQUENDALE_SANITIZE=thread -DQUENDALE_BUILD_BENCH=OFF
