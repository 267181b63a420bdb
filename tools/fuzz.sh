#!/usr/bin/env bash
# ./test --fuzz [SECONDS]: builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS.
# Each target starts from its seeds in tests/fuzz/corpus/TARGET and keeps what it learns in
# build-fuzz/corpus/TARGET; an input that breaks a property or crashes is written to build-fuzz/crashes/ and
# the run fails. Copy such an input into tests/fuzz/corpus/TARGET (named after what it shows) to keep it as
# a regression test, then mend the fault. FUZZ_JOBS=N runs N targets at once (default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/setup.sh"
seconds=${1:-60}
case "$seconds" in
'' | *[!0-9]*)
    echo "usage: ./test --fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
build=$root/build-fuzz
CC=clang CXX=clang++ varnel_configure "$root" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON
cmake --build "$build" -j "$(nproc)" --target varnel_fuzzers >&2

targets=$(sed -n 's/^set(VARNEL_FUZZ_TARGETS \(.*\))$/\1/p' "$root/tests/fuzz/CMakeLists.txt")
mkdir -p "$build/crashes"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
    local target=$1
    mkdir -p "$build/corpus/$target"
    local log=$build/fuzz-$target.log
    local status=0
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
        "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ "$status" -eq 0 ]; then
        echo "fuzz $target: ${seconds} s, ${runs:-?} runs, no failure"
    else
        echo "fuzz $target: FAILED (exit $status), see $log and $build/crashes/"
    fi
    return "$status"
}

jobs=${FUZZ_JOBS:-1}
failed=0
pids=()
for target in $targets; do
    run_one "$target" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit "$failed"
