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
  else
    echo "=== $config: build"
    OV_WERROR="$(werror_for "$config")" "$root/scripts/build.sh" "$config"
    echo "$config-build $((SECONDS - start))" >>"$phases"
    echo "=== $config: built in $((SECONDS - start)) s; test"
    tested=$SECONDS
    log="$root/build/$config/ctest.log"
    selection=()
    # Half as many tests again as there are cores: a test waiting on a
    # server, a peer program or a daemon's timer leaves its core to the
    # others. The GUI tests drive real windows and keep one per core.
    jobs=$(( $(nproc) + ($(nproc) + 1) / 2 ))
    if [ "$config" = ui ]; then
      selection=(-L gui)
      jobs=$(nproc)
    fi
    # The limit is there to stop a hang; a sanitized shard of corpus render
    # tests takes several minutes when every core is busy.
    (cd "$root/build/$config" &&
       ctest --output-on-failure --parallel "$jobs" --timeout 1200 "${selection[@]}") 2>&1 | tee "$log" || status=$?
    echo "$config-tests $((SECONDS - tested))" >>"$phases"
    logs+=("$log")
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
