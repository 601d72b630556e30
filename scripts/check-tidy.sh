#!/usr/bin/env bash
# Fails when clang-tidy (the checks of .clang-tidy) finds anything in the program's own sources:
# every .cpp outside tests/, bench/ and fuzz/, and the headers of those folders that they include.
# The compile commands come from a configure-only build folder; the generated moc and resource
# sources live in that folder and are not checked.
#   BUILD_DIR   the folder to configure (default build-tidy)
#   JOBS        clang-tidy processes at once (default: one per core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build_dir=${BUILD_DIR:-$root/build-tidy}

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRENVIX_BUILD_TESTS=OFF -DBRENVIX_BUILD_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

folders=$(git ls-files '*.h' '*.cpp' | grep -v -E '^(tests|bench|fuzz)/' | grep / | cut -d/ -f1 | sort -u |
  paste -sd '|')
own="^$root/($folders)/"
# Only the findings are shown: not the command per file nor the count of warnings in Qt's headers
# (which are not checked).
run-clang-tidy -quiet -p "$build_dir" -j "${JOBS:-$(nproc)}" -header-filter="$own" "$own.*\\.cpp\$" 2>&1 |
  { grep -v -E '(^clang-tidy(-[0-9]+)? |[0-9]+ warnings? generated\.$)' || true; }
echo "tidy: clang-tidy finds nothing"
