#!/usr/bin/env bash
# live_plot_side_by_side.sh [BUILD_DIR] [ROUNDS] [MEASURE_S]: the processor time per redraw of a live
# plot, this program against a minimal pyqtgraph plot (bench/pyqtgraph_live.py), on the same stream.
# The fake device (tests/fake_device_feed) sends 10,000 rows/s of three-column CSV lines (a sine, 10
# lines a millisecond) to one program at a time, in alternating order from round to round, all under
# one virtual X server. Ours runs as bench/live_plot_app: the real window with Max Lines and Plot
# Samples 10,000 from a settings file in a scratch folder, the Plot tab shown, Column 1 selected.
# After 3 s to fill the window the script reads the process's processor time (utime + stime of
# /proc/PID/stat, every thread) over MEASURE_S seconds (default 10) and the program's count of
# redraws over the same span, and prints the milliseconds of processor time per redraw of each and
# their ratio, per round and as medians. The peer's plot widget gets the size of our plot.
# BUILD_DIR defaults to build-release of this checkout.
# The peer hands its values to the curve every PEER_INTERVAL_MS ms (default 200, the time plot's own
# least interval between redraws, so that both redraw about as often).
# Needs python3-pyqtgraph from Debian (installed here when missing) and xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-release}" && pwd)
rounds=${2:-6}
measure_s=${3:-10}
settle_s=3
peer_interval_ms=${PEER_INTERVAL_MS:-200}

if [ -z "${LIVE_PLOT_UNDER_XVFB:-}" ]; then
  if ! /usr/bin/python3 -c 'import pyqtgraph' 2>/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y python3-pyqtgraph >/dev/null
  fi
  LIVE_PLOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$rounds" "$measure_s"
fi

app=$build/bench/live_plot_app
feed=$build/tests/fake_device_feed
for program in "$app" "$feed"; do
  if [ ! -x "$program" ]; then
    echo "live_plot_side_by_side.sh: missing $program; build it first:" >&2
    echo "  scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '{"max_text_lines": 10000, "plot_sample_size": 10000}' >"$scratch/brenvix_config.json"

# Writes the fake device's commands for SECONDS seconds: 10 lines, then a 1 ms pause.
commands() {
  exec /usr/bin/python3 - "$1" <<'EOF'
import math, sys
lines = ["%.4f,%.4f,%.4f" % (math.sin(2 * math.pi * i / 1000), 2 * math.cos(2 * math.pi * i / 1000), i % 7)
         for i in range(1000)]
out = sys.stdout
for ms in range(int(sys.argv[1]) * 1000):
    first = (ms * 10) % 1000
    out.write("send " + "\\n".join(lines[first:first + 10]) + "\\n\n")
    out.write("sleep 1\n")
EOF
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs one program ("ours" or "pyqtgraph") on a fresh stream; prints "cpu_ms redraws".
run_one() {
  local kind=$1 fifo=$scratch/commands port_file=$scratch/port out=$scratch/out
  rm -f "$fifo" "$port_file" "$out"
  mkfifo "$fifo"
  "$feed" <"$fifo" >"$port_file" &
  local feed_pid=$!
  exec 3>"$fifo"
  until [ -s "$port_file" ]; do sleep 0.05; done
  local port
  port=$(head -n 1 "$port_file")
  if [ "$kind" = ours ]; then
    (cd "$scratch" && exec "$app" "$port") >"$out" 2>"$scratch/err" &
  else
    local size=(1248 306)  # our plot at the window's first size under this X server
    [ -s "$scratch/canvas" ] && read -r -a size <"$scratch/canvas"
    /usr/bin/python3 "$root/bench/pyqtgraph_live.py" "$port" "$peer_interval_ms" "${size[@]}" >"$out" 2>"$scratch/err" &
  fi
  local pid=$!
  sleep 1  # start-up and connection
  commands $((settle_s + measure_s + 2)) >&3 &
  local gen_pid=$!
  sleep "$settle_s"
  local before after
  before=$(cpu_ticks "$pid")
  kill -USR1 "$pid"
  sleep "$measure_s"
  after=$(cpu_ticks "$pid")
  kill -USR1 "$pid"
  wait "$pid" || cat "$scratch/err" >&2
  # The peer's plot is given the size ours had.
  if [ "$kind" = ours ]; then awk '/^canvas/ { print $2, $3 }' "$scratch/err" >"$scratch/canvas"; fi
  # The device blocks once nobody reads its port: stopped, not waited for.
  kill "$gen_pid" "$feed_pid" 2>/dev/null || true
  wait "$gen_pid" "$feed_pid" 2>/dev/null || true
  exec 3>&-
  local redraws
  redraws=$(awk '/^redraws/ { print $2 }' "$out")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v r="${redraws:-0}" \
    'BEGIN { printf "%.0f %d\n", t * 1000 / hz, r }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%5s %10s %8s %10s %10s %8s %10s %7s\n' round ours_cpu redraws ours_ms/r pqg_cpu redraws pqg_ms/r ratio
ratios=()
ours_list=()
peer_list=()
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    ours=$(run_one ours)
    peer=$(run_one pyqtgraph)
  else
    peer=$(run_one pyqtgraph)
    ours=$(run_one ours)
  fi
  read -r ours_cpu ours_redraws <<<"$ours"
  read -r peer_cpu peer_redraws <<<"$peer"
  ours_per=$(awk -v c="$ours_cpu" -v r="$ours_redraws" 'BEGIN { printf "%.2f", r ? c / r : 0 }')
  peer_per=$(awk -v c="$peer_cpu" -v r="$peer_redraws" 'BEGIN { printf "%.2f", r ? c / r : 0 }')
  ratio=$(awk -v o="$ours_per" -v p="$peer_per" 'BEGIN { printf "%.2f", o ? p / o : 0 }')
  ratios+=("$ratio")
  ours_list+=("$ours_per")
  peer_list+=("$peer_per")
  printf '%5d %10s %8s %10s %10s %8s %10s %7s\n' "$round" "$ours_cpu" "$ours_redraws" "$ours_per" \
    "$peer_cpu" "$peer_redraws" "$peer_per" "$ratio"
done
echo "median CPU ms per redraw: ours $(printf '%s\n' "${ours_list[@]}" | median)," \
  "pyqtgraph $(printf '%s\n' "${peer_list[@]}" | median)"
echo "median ratio (pyqtgraph / ours, above 1 when ours costs less): $(printf '%s\n' "${ratios[@]}" | median)"
