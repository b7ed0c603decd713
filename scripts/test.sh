#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UBSan and
# -Werror, and runs every test (widgets on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DHVX_SANITIZE=ON -DHVX_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"

# The parsers' fuzz targets as real libFuzzer binaries, each given a short
# deterministic run by CTest.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DHVX_SANITIZE=ON -DHVX_LIBFUZZER=ON -DHVX_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target hvx_fuzz_targets

status=0
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -R '^fuzz_' || status=1
ctest --test-dir build/test -j "$jobs" --output-on-failure || status=1
exit $status
