#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
cmake -S . -B $build -DTN26_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build $build -j "$(nproc)"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt and fontconfig keep caches until exit that LeakSanitizer reports as leaks of theirs.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
cd $build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
