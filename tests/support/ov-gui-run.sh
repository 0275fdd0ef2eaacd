#!/usr/bin/env bash
# Runs one GUI test program: its own virtual X server, one Wine desktop
# named after the program, the program in it.
#
#   ov-gui-run.sh PROGRAM.exe.so RESULTS [ARGUMENTS...]
#
# The result is the program's exit status and its GoogleTest report (Wine's
# own output is only shown): both must be there and clean. RESULTS gets the
# report, the program's log and, on every failure, screenshots of the
# desktop (the program takes one at each failing test; this script one when
# the program does not end well). WINEPREFIX names the run's prefix.
#
# Everything started here is stopped by its process id: the X server, the
# Wine desktop and, when it outlives its time, the program.
set -uo pipefail
# Wine finds the prefix's server through a folder in TMPDIR: one for all.
unset TMPDIR

program=${1:?program}
results=${2:?results folder}
shift 2
name=$(basename "$program" .exe.so)
limit=${OV_GUI_TEST_SECONDS:-300}

mkdir -p "$results"
rm -f "$results"/*.png "$results/$name.xml" "$results/status" "$results/pid"
xml="$results/$name.xml"

xvfb_pid=
wine_pid=
stop() {
  local pid
  if [ -s "$results/pid" ]; then
    pid=$(cat "$results/pid")
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null; fi
  fi
  if [ -n "$wine_pid" ] && kill -0 "$wine_pid" 2>/dev/null; then
    kill -TERM "$wine_pid" 2>/dev/null
    wait "$wine_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap stop EXIT

# A display number no other server holds: the X server picks it itself.
displayfile="$results/display"
rm -f "$displayfile"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$displayfile" >"$results/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  if [ -s "$displayfile" ]; then break; fi
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ ! -s "$displayfile" ]; then
  echo "$name: the virtual X server did not start" >&2
  cat "$results/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"

screenshot() {
  import -window root -display "$DISPLAY" "$results/$name-$1.png" 2>/dev/null ||
    echo "$name: no screenshot could be taken" >&2
}

export OV_GUI_STATUS="$results/status" OV_GUI_PID="$results/pid" OV_GUI_SCREENSHOTS="$results"
wine explorer "/desktop=$name,1024x768" "$program" "--gtest_output=xml:$xml" "$@" >"$results/output.log" 2>&1 &
wine_pid=$!

start=$SECONDS
timed_out=
while kill -0 "$wine_pid" 2>/dev/null; do
  # The desktop may stay a moment after its program; the program's status
  # file says it has ended.
  if [ -s "$results/status" ] && [ -s "$results/pid" ] && ! kill -0 "$(cat "$results/pid")" 2>/dev/null; then
    break
  fi
  if [ $((SECONDS - start)) -ge "$limit" ]; then
    timed_out=yes
    break
  fi
  sleep 0.1
done
cat "$results/output.log"

failed=
if [ -n "$timed_out" ]; then
  echo "$name: still running after $limit s" >&2
  failed=yes
elif [ ! -s "$results/status" ]; then
  echo "$name: ended without an exit status (a crash?)" >&2
  failed=yes
elif [ "$(cat "$results/status")" != 0 ]; then
  echo "$name: exit status $(cat "$results/status")" >&2
  failed=yes
fi
if [ ! -s "$xml" ]; then
  echo "$name: no test report $xml" >&2
  failed=yes
elif ! grep -q '<testsuites[^>]* failures="0"[^>]* errors="0"' "$xml"; then
  echo "$name: the report lists failures" >&2
  failed=yes
fi
if [ -n "$failed" ]; then
  screenshot failure
  echo "$name: screenshots in $results" >&2
  exit 1
fi
exit 0
