#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer included) in build/fuzz, only the engine
# libraries and the targets, and runs one named target or all of them for the
# given number of seconds each.
#
# Usage: scripts/fuzz.sh [--list] [TARGET|all] [SECONDS]   (default: all 60)
#   --list   prints the targets and exits.
#   all      runs every target, several at once: at most OV_FUZZ_JOBS
#            (default: the number of processors). A lone SECONDS means all.
#
# Each run starts from the target's seeds (fuzz/corpus/<name>) and kept
# regressions (fuzz/regressions/<name>) with its dictionary, and keeps the
# new inputs it finds in build/fuzz/corpus-<name>, so a later run goes on
# from there. Its output goes to build/fuzz/logs/<name>.log; what it finds
# (crash-*, leak-*, oom-*, timeout-* files; slow-unit-* for inputs that took
# over 10 s, reported but not counted) goes to build/fuzz/artifacts/<name>/.
# The script ends with a non-zero status when any run found something.
# OV_FUZZ_FLAGS adds libFuzzer flags to every run. The time limit of one input
# is libFuzzer's default (-timeout).
#
# Memory: -rss_limit_mb=2048 bounds the whole process, and
# -malloc_limit_mb=512 any single allocation. The engine decides its own
# bounds for what a file may make it allocate (the largest a small input can
# reach: JBIG2's 128 MiB floor, 64 MiB of JPEG coefficients before the data
# must vouch for them, image rows sized by their headers); an input of a few
# kilobytes that asks for more than 512 MiB at once is a decompression bomb
# the engine should have refused with its exception.
#
# A reproducer is run again with the same program and the file as argument:
#   build/fuzz/fuzz/ov_fuzz_<name> build/fuzz/artifacts/<name>/crash-...
# and kept, once fixed, in fuzz/regressions/<name>/, where the test build
# replays it (ctest -R fuzz_replay_<name>, or build/asan/fuzz/ov_fuzz_replay <name> FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/ccache-env.sh"

# The targets as fuzz/CMakeLists.txt lists them (name:source).
mapfile -t targets < <(sed -n '/^set(OV_FUZZ_TARGETS/,/)/p' "$root/fuzz/CMakeLists.txt" |
                       grep -o '[a-z0-9]*:' | tr -d ':')

# The dictionary of a target, if it has one.
dictionary_of() {
  case "$1" in
    parser) echo "$root/fuzz/dict/parser.dict" ;;
    contentlexer) echo "$root/fuzz/dict/content.dict" ;;
    xref|repair|objectstream|security|document) echo "$root/fuzz/dict/pdf.dict" ;;
    dct|jpx|ascii85) echo "$root/fuzz/dict/$1.dict" ;;
  esac
}

usage() {
  echo "usage: $0 [--list] [TARGET|all] [SECONDS]" >&2
  exit 2
}

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
which="${1:-all}"
seconds="${2:-60}"
# A lone number is the time of a run of all targets.
if [[ "$which" =~ ^[0-9]+$ ]] && [ $# -eq 1 ]; then
  seconds="$which"
  which=all
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then usage; fi
selected=()
if [ "$which" = all ]; then
  selected=("${targets[@]}")
else
  for t in "${targets[@]}"; do
    if [ "$t" = "$which" ]; then selected=("$t"); fi
  done
  if [ ${#selected[@]} -eq 0 ]; then
    echo "unknown target: $which (see $0 --list)" >&2
    exit 2
  fi
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: the fuzz targets need clang (libFuzzer)" >&2
  exit 2
fi

build="$root/build/fuzz"
# OV_WERROR=ON (CI, scripts/test.sh) makes compiler warnings errors, as in
# scripts/build.sh.
werror="${OV_WERROR:-OFF}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DOV_BUILD_FUZZERS=ON \
    -DOV_BUILD_TESTS=OFF -DOV_BUILD_BENCHMARKS=OFF -DOV_WERROR="$werror"
elif ! grep -qx "OV_WERROR:BOOL=$werror" "$build/CMakeCache.txt"; then
  cmake "$build" -DOV_WERROR="$werror"
fi
built=$SECONDS
# One program holds every target; ov_fuzz_<name> is a link to it.
cmake --build "$build" --target ov_fuzz --parallel "${OV_FUZZ_JOBS:-$(nproc)}"

mkdir -p "$build/logs"
# The build's share of the step, for the test script's table.
echo $((SECONDS - built)) >"$build/logs/build.seconds"
extra=()
if [ -n "${OV_FUZZ_FLAGS:-}" ]; then read -r -a extra <<<"$OV_FUZZ_FLAGS"; fi

# One run; its status is libFuzzer's (0 when nothing was found).
run_one() {
  local t="$1"
  local corpus="$build/corpus-$t" artifacts="$build/artifacts/$t"
  # The run's temporary files (the engine's per-user folder among them) in
  # a folder of its own, removed after it, also when the run fails.
  local tmp="$build/tmp/$t"
  rm -rf "$tmp"
  mkdir -p "$corpus" "$artifacts" "$tmp"
  local args=("$corpus" "$root/fuzz/corpus/$t")
  if [ -d "$root/fuzz/regressions/$t" ]; then args+=("$root/fuzz/regressions/$t"); fi
  local dict
  dict="$(dictionary_of "$t")"
  if [ -n "$dict" ]; then args+=("-dict=$dict"); fi
  local rc=0
  TMPDIR="$tmp" "$build/fuzz/ov_fuzz_$t" "${args[@]}" -artifact_prefix="$artifacts/" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 "${extra[@]}" >"$build/logs/$t.log" 2>&1 || rc=$?
  rm -rf "$tmp"
  return "$rc"
}

jobs_max="${OV_FUZZ_JOBS:-$(nproc)}"
stamp="$build/logs/.started"
touch "$stamp"
running=0
for t in "${selected[@]}"; do
  while [ "$running" -ge "$jobs_max" ]; do
    wait -n || true
    running=$((running - 1))
  done
  echo "=== fuzz $t: $seconds s"
  (
    rc=0
    begin=$(date +%s)
    run_one "$t" || rc=$?
    echo "$rc" >"$build/logs/$t.status"
    echo $(($(date +%s) - begin)) >"$build/logs/$t.seconds"
  ) &
  running=$((running + 1))
done
wait

# A run found something when libFuzzer failed or left a failing input. Slow
# inputs (over 10 s) are listed but not counted: the limit is libFuzzer's
# timeout.
failed=()
for t in "${selected[@]}"; do
  log="$build/logs/$t.log"
  found=$(find "$build/artifacts/$t" -type f -newer "$stamp" \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' \
            -o -name 'timeout-*' \) 2>/dev/null | head -n 20)
  slow=$(find "$build/artifacts/$t" -type f -newer "$stamp" -name 'slow-unit-*' 2>/dev/null | head -n 5)
  if [ "$(cat "$build/logs/$t.status" 2>/dev/null)" != 0 ] || [ -n "$found" ]; then
    failed+=("$t")
    echo "--- $t found something (log: $log)"
    grep -E '^==[0-9]+==ERROR|^SUMMARY: |ERROR: libFuzzer|Test unit written' "$log" | head -n 10 || true
    if [ -n "$found" ]; then echo "$found"; fi
  else
    runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "--- $t: ${runs:-?} inputs, nothing found"
  fi
  if [ -n "$slow" ]; then echo "    slow inputs: $(echo "$slow" | tr '\n' ' ')"; fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
