#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHVX_TESTS=OFF -DHVX_BENCH=OFF >/dev/null
cmake --build build/release --target hvx
exec build/release/bin/hvx-config "$@"
