#!/usr/bin/env bash
# Builds the object parser's libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer included) in build/fuzz and runs it for the given
# number of seconds over the seed corpus in fuzz/corpus/parser. Inputs the run
# finds are kept in build/fuzz/corpus-parser, failing inputs are written to
# build/fuzz as crash-*, leak-* or timeout-* files.
# Usage: scripts/fuzz.sh [seconds]   (default: 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: the fuzz target needs clang (libFuzzer)" >&2
  exit 2
fi
build="$root/build/fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_BUILD_FUZZERS=ON \
    -DOV_BUILD_TESTS=OFF -DOV_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --target ov_fuzz_parser --parallel "$(nproc)"
corpus="$build/corpus-parser"
mkdir -p "$corpus"
"$build/fuzz/ov_fuzz_parser" "$corpus" "$root/fuzz/corpus/parser" \
  -dict="$root/fuzz/parser.dict" -artifact_prefix="$build/" \
  -max_total_time="$seconds" -timeout=10 -max_len=32768 -rss_limit_mb=2048 \
  -print_final_stats=1
