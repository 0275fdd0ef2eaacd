#!/usr/bin/env bash
# Runs the user interface's benchmarks (bench/ui) in a Wine desktop of
# their own on a virtual X server, and prints the results.
#
#   OV_TARGETS=KvelUI_uibench bash scripts/build.sh ui
#   bash scripts/bench-ui.sh [benchmark options, e.g. --benchmark_filter=Fill]
#
# The program runs in the ui build's Wine prefix (made here when the GUI
# tests have not made it yet). Pin it as its peer is pinned, e.g. under
# `taskset -c 0,1`.
set -euo pipefail
unset TMPDIR
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/ui"
program="$build/editor/KvelUI/KvelUI_uibench.exe.so"
if [ ! -f "$program" ]; then
  echo "no $program: build it with OV_TARGETS=KvelUI_uibench bash scripts/build.sh ui" >&2
  exit 1
fi
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then bash "$root/tests/support/ov-wine-prefix.sh" setup "$WINEPREFIX"; fi

work=$(mktemp -d)
xvfb_pid=
wine_pid=
stop() {
  if [ -n "$wine_pid" ] && kill -0 "$wine_pid" 2>/dev/null; then kill -TERM "$wine_pid" 2>/dev/null; wait "$wine_pid" 2>/dev/null; fi
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap stop EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  if [ -s "$work/display" ]; then break; fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "the virtual X server did not start" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export OV_UIBENCH_DONE="$work/done"
wine explorer "/desktop=uibench,1024x768" "$program" "--benchmark_out=$work/results.txt" \
  --benchmark_out_format=console "$@" >"$work/wine.log" 2>&1 &
wine_pid=$!
# The desktop may stay after its program: the program's done file says it
# has ended.
limit=${OV_UIBENCH_SECONDS:-900}
start=$SECONDS
while [ ! -s "$work/done" ]; do
  if ! kill -0 "$wine_pid" 2>/dev/null && [ ! -s "$work/done" ]; then sleep 1; [ -s "$work/done" ] || break; fi
  if [ $((SECONDS - start)) -ge "$limit" ]; then echo "still running after $limit s" >&2; break; fi
  sleep 0.2
done
if [ ! -s "$work/done" ]; then
  cat "$work/wine.log" >&2
  echo "the benchmarks did not finish" >&2
  exit 1
fi
cat "$work/results.txt"
