#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/) and runs them side by side for
# a short while each, starting from the seed corpus in fuzz/corpus/<target>/. Fails when a target
# crashes, leaks, trips a sanitizer or an invariant, or is missing from fuzz/fuzz_targets.cmake.
#   --time SECONDS   how long each target runs (default 20)
# What a run finds is kept in build-fuzz/fuzz-work/<target>/; the committed seeds are not changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=20
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"

build_dir="$root/build-fuzz"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRENVIX_FUZZ=ON -DBRENVIX_BUILD_TESTS=OFF -DBRENVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target brenvix_fuzzers --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
names=()
pids=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  program="$build_dir/fuzz/$name"
  if [ ! -x "$program" ]; then
    echo "fuzz: $name is missing from the list in fuzz/fuzz_targets.cmake" >&2
    exit 1
  fi
  work="$build_dir/fuzz-work/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  args=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  [ -f "$root/fuzz/$name.dict" ] && args+=(-dict="$root/fuzz/$name.dict")
  args+=("$work/corpus")
  [ -d "$root/fuzz/corpus/$name" ] && args+=("$root/fuzz/corpus/$name")
  "$program" "${args[@]}" >"$work/log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build_dir/fuzz-work/$name/log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n -E 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
    echo "fuzz: $name ran ${runs:-?} inputs in ${seconds}s without a fault"
  else
    echo "fuzz: $name FAILED; the end of its log ($log):" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done
exit "$status"
