#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   --sanitize LIST   build with these sanitizers (address,undefined or thread) in build-LIST/
#   --label LABEL     run only the tests with this CTest label
#   --werror          treat compiler warnings as errors
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=""
label=""
werror=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=$2; shift 2 ;;
    --label) label=$2; shift 2 ;;
    --werror) werror=ON; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"

build_dir="$root/build-tests"
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIX_WERROR=$werror)
if [ -n "$sanitize" ]; then
  build_dir="$root/build-${sanitize//,/-}"
  cmake_args+=(-DBRENVIX_SANITIZE="$sanitize" -DBRENVIX_BUILD_BENCH=OFF)
fi
"$root/scripts/build.sh" "$build_dir" "${cmake_args[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
ctest_args=(--test-dir "$build_dir" --output-on-failure --timeout 300 -j "$(nproc)")
[ -n "$label" ] && ctest_args+=(-L "$label")
runner=()
# ThreadSanitizer needs a fixed address layout on kernels with many random mmap bits.
if [ "$sanitize" = "thread" ] && command -v setarch >/dev/null; then
  runner=(setarch "$(uname -m)" -R)
fi
"${runner[@]}" ctest "${ctest_args[@]}"
