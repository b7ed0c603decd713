#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UBSan and
# -Werror, builds the program as the run command does (Release) with -Werror,
# and runs every test (widgets on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DHVX_SANITIZE=ON -DHVX_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"

# The program as the run command builds it: the optimiser's flow analysis
# finds warnings (maybe-uninitialized) that the Debug build never shows. The
# program only, in a tree of its own, so that the run command's tree keeps
# its own options.
cmake -S . -B build/release-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DHVX_TESTS=OFF -DHVX_BENCH=OFF \
  -DHVX_WERROR=ON >/dev/null
cmake --build build/release-check -j "$jobs" --target hvx

# The parsers' fuzz targets as real libFuzzer binaries, each given a short
# deterministic run by CTest.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DHVX_SANITIZE=ON -DHVX_LIBFUZZER=ON -DHVX_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target hvx_fuzz_targets

status=0
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -R '^fuzz_' || status=1
ctest --test-dir build/test -j "$jobs" --output-on-failure || status=1
exit $status
