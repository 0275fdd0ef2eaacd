#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, then gives every fuzz target
# a short run, then builds the Winelib user interface and runs its GUI tests
# under Wine. This is what CI runs. It ends with a table of where the time
# went: each phase, and each test program with its shards summed.
#
# It stays cheap as the code grows: one build serves all tests (compiled as
# unity builds, with line tables only), the fuzz build compiles the engine
# alone, and ccache is shared by every clone on the machine.
# Usage: scripts/test.sh [asan|fuzz|release|tsan|ui ...]   (default: asan fuzz ui)
#   ui builds the Winelib user interface and runs the tests labelled gui.
#   OV_FUZZ_SECONDS   seconds per fuzz target in the fuzz step (default 5)
#   OV_WERROR         ON or OFF: whether a compiler warning stops the build
#                     (default ON, but OFF for tsan)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# A new warning fails CI's builds (asan and fuzz, release too); the build
# scripts keep warnings warnings otherwise. The ThreadSanitizer build, which
# CI does not run, keeps them warnings unless OV_WERROR says so.
werror_for() {
  case "$1" in
    tsan) echo "${OV_WERROR:-OFF}" ;;
    *) echo "${OV_WERROR:-ON}" ;;
  esac
}
phases="$(mktemp)"
trap 'rm -f "$phases"' EXIT
begin=$SECONDS
"$root/scripts/install-deps.sh"
echo "install $((SECONDS - begin))" >>"$phases"
configs=("$@")
if [ ${#configs[@]} -eq 0 ]; then configs=(asan fuzz ui); fi
# The statistics printed at the end are this run's own.
if command -v ccache >/dev/null 2>&1; then ccache --zero-stats >/dev/null; fi
logs=()
status=0

build_config() {
  local config="$1" start=$SECONDS
  echo "=== $config: build"
  OV_WERROR="$(werror_for "$config")" "$root/scripts/build.sh" "$config" || return $?
  echo "$config-build $((SECONDS - start))" >>"$phases"
  echo "=== $config: built in $((SECONDS - start)) s"
}

# Runs a configuration's tests; a third word ("beside") marks a phase that
# ran at the same time as another and is left out of the total.
test_config() {
  local config="$1" beside="${2:-}" tested=$SECONDS rc=0
  local log="$root/build/$config/ctest.log"
  local selection=() niceness=()
  echo "=== $config: test"
  # Half as many tests again as there are cores: a test waiting on a
  # server, a peer program or a daemon's timer leaves its core to the
  # others. The GUI tests drive real windows and keep one per core.
  local jobs=$(( $(nproc) + ($(nproc) + 1) / 2 ))
  if [ "$config" = ui ]; then
    selection=(-L gui)
    jobs=$(nproc)
  elif [ -n "$beside" ]; then
    # Beside the GUI tests the sanitized tests yield the processor: the GUI
    # programs spend most of their time waiting for the X server and Wine,
    # and when they do want it their pointer gestures should not wait.
    niceness=(nice -n 10)
  fi
  # The limit is there to stop a hang; a sanitized shard of corpus render
  # tests takes several minutes when every core is busy.
  (cd "$root/build/$config" &&
     "${niceness[@]}" ctest --output-on-failure --parallel "$jobs" --timeout 1200 "${selection[@]}") 2>&1 |
    tee "$log" || rc=$?
  echo "$config-tests $((SECONDS - tested)) $beside" >>"$phases"
  echo "=== $config: tested in $((SECONDS - tested)) s"
  return "$rc"
}

has_config() {
  local c
  for c in "${configs[@]}"; do [ "$c" = "$1" ] && return 0; done
  return 1
}

# The GUI tests leave most of the processor idle (about a fifth of two cores
# is busy), so when both run they run beside the sanitized tests instead of
# after them: both are built first, then tested at once.
together=0
if has_config asan && has_config ui; then together=1; fi
for config in "${configs[@]}"; do
  start=$SECONDS
  if [ "$config" = fuzz ]; then
    echo "=== fuzz: every target, ${OV_FUZZ_SECONDS:-5} s each"
    # An earlier run's figure must not stand for a build that fails.
    rm -f "$root/build/fuzz/logs/build.seconds"
    OV_WERROR="$(werror_for fuzz)" "$root/scripts/fuzz.sh" all "${OV_FUZZ_SECONDS:-5}" || status=$?
    built="$(cat "$root/build/fuzz/logs/build.seconds" 2>/dev/null || echo 0)"
    echo "fuzz-build $built" >>"$phases"
    echo "fuzz-runs $((SECONDS - start - built))" >>"$phases"
  elif [ "$config" = ui ] && [ "$together" = 1 ]; then
    continue
  elif [ "$config" = asan ] && [ "$together" = 1 ]; then
    build_config asan || status=$?
    if [ "$status" -eq 0 ]; then build_config ui || status=$?; fi
    if [ "$status" -eq 0 ]; then
      begun=$SECONDS
      test_config asan beside &
      asan_tests=$!
      ui_status=0
      test_config ui beside || ui_status=$?
      asan_status=0
      wait "$asan_tests" || asan_status=$?
      echo "asan+ui-tests $((SECONDS - begun))" >>"$phases"
      logs+=("$root/build/asan/ctest.log" "$root/build/ui/ctest.log")
      if [ "$asan_status" -ne 0 ]; then status=$asan_status; elif [ "$ui_status" -ne 0 ]; then status=$ui_status; fi
    fi
  else
    build_config "$config" || status=$?
    if [ "$status" -eq 0 ]; then
      test_config "$config" || status=$?
      logs+=("$root/build/$config/ctest.log")
    fi
  fi
  echo "=== $config: done in $((SECONDS - start)) s"
  if [ "$status" -ne 0 ]; then break; fi
done
if command -v ccache >/dev/null 2>&1; then
  echo "=== ccache"
  ccache --show-stats
fi
"$root/scripts/phase-table.sh" "$phases" "${logs[@]}"
exit "$status"
