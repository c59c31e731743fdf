#!/bin/sh
# Builds the return-file fuzz target with clang in its own build folder and
# runs it for a bounded time, seeded with the sample return files.
#   run_fuzz.sh <source root> <build folder> <seconds>
set -eu
src=$1
build=$2
seconds=$3
here=$src/tests/bank_slips/cnab/fuzz

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DXARVO_SOURCE_DIR="$src" >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j4

# libFuzzer adds what it finds to its first corpus folder: keep the
# committed samples out of its reach.
corpus=$build/corpus
mkdir -p "$corpus"
cp "$src"/tests/fixtures/bank_slips/cnab/*.ret "$corpus"/

export QT_QPA_PLATFORM=offscreen
"$build/fuzz_retorno" "$corpus" -max_total_time="$seconds" -runs=2000000 -max_len=8192 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/"
