#!/usr/bin/env bash
# The suites that run threads (link, virtual unit, engine, command line, end-to-end) built with
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tsan
cmake -S . -B $build -DTN26_TSAN=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
jobs=$(nproc)
e2e_tests=$(cd tests/e2e && ls ./*_test.cpp | sed 's|^\./|e2e_|; s|\.cpp$||')
# shellcheck disable=SC2086
cmake --build $build -j "$jobs" --target link_tests sim_tests device_tests ctl_tests tn26ctl $e2e_tests
# Qt's own libraries are not instrumented; tsan.supp leaves the calls they make out of the check,
# never any of ours.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
cd $build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -L '^(link_tests|sim_tests|device_tests|ctl_tests|e2e)$'
