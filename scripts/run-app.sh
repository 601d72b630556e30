#!/usr/bin/env bash
# Installs what is missing, builds and starts the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DBRENVIX_BUILD_TESTS=OFF -DBRENVIX_BUILD_BENCH=OFF
exec "$root/build/brenvix"
