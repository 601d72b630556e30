#!/usr/bin/env bash
# reader_ratio.sh [READER_BENCH] [ROUNDS] [MIN_TIME]: the reader's throughput as a share of the plain
# read() floor, measured in alternating pairs in one run (floor then reader in odd rounds, reader
# then floor in even ones, so a drift of the host's load weighs on both alike). Prints each pair and
# the median of the ratios, of throughput and of the reading thread's processor time per byte.
# READER_BENCH defaults to build-release/bench/reader_bench of this checkout, ROUNDS to 10 and
# MIN_TIME (seconds per measurement) to 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build-release/bench/reader_bench}
if [ ! -x "$bench" ]; then
  echo "reader_ratio.sh: no benchmark program at $bench; build it first:" >&2
  echo "  scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DBRENVIX_BUILD_TESTS=OFF" >&2
  exit 1
fi
rounds=${2:-10}
min_time=${3:-1}

# Prints "MB/s cpu_ns_per_byte" of one benchmark.
measure() {
  "$bench" --benchmark_filter="$1" --benchmark_min_time="$min_time" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
             { gsub(/"/, ""); printf "%.1f %.2f\n", $col["bytes_per_second"] / 1e6, $col["\"reading_cpu_ns_per_byte\""] }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%5s %12s %12s %8s %14s %14s %8s\n' round floor_MB/s reader_MB/s ratio floor_ns/B reader_ns/B cpu_x
ratios=()
cpu_ratios=()
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    floor=$(measure PlainReadFloor)
    reader=$(measure ReaderLines)
  else
    reader=$(measure ReaderLines)
    floor=$(measure PlainReadFloor)
  fi
  read -r floor_rate floor_cpu <<<"$floor"
  read -r reader_rate reader_cpu <<<"$reader"
  ratio=$(awk -v r="$reader_rate" -v f="$floor_rate" 'BEGIN { printf "%.2f", r / f }')
  cpu_x=$(awk -v r="$reader_cpu" -v f="$floor_cpu" 'BEGIN { printf "%.2f", r / f }')
  ratios+=("$ratio")
  cpu_ratios+=("$cpu_x")
  printf '%5d %12s %12s %8s %14s %14s %8s\n' "$round" "$floor_rate" "$reader_rate" "$ratio" "$floor_cpu" "$reader_cpu" "$cpu_x"
done
echo "median throughput ratio (reader / floor): $(printf '%s\n' "${ratios[@]}" | median)"
echo "median processor time per byte (reader / floor): $(printf '%s\n' "${cpu_ratios[@]}" | median)"
