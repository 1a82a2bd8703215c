#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + ASan + UBSan) and runs each for FUZZ_SECONDS.
# Any finding stops the run with a non-zero status; the crashing input is left in build-fuzz/findings.
# CMAKE_OPTIONS adds options to the configuration (CI: -DTN26_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
cmake -S . -B $build -DTN26_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_OPTIONS:-} >/dev/null
cmake --build $build -j "$(nproc)" --target fuzz_all
mkdir -p $build/findings
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
# The window targets lay out text through fontconfig, whose caches would count as leaks.
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
status=0
printf '%-22s %12s %14s\n' target "exec/s" "executions"
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  work=$build/corpus/$target
  mkdir -p "$work"
  log=$build/findings/$target.log
  if ! "$build/bin/$target" "$work" "$seeds" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" -timeout=10 -rss_limit_mb=2048 >"$log" 2>&1; then
    echo "$target: FINDING, see $log"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  printf '%-22s %12s %14s\n' "$target" "$rate" "$runs"
done
exit $status
