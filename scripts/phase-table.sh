#!/usr/bin/env bash
# Prints where a test run's time went: the phases test.sh timed (a file of
# "name seconds" lines; a third word "beside" marks a phase that ran at the
# same time as others, shown but left out of the total, which the phase
# holding them counts) and, for each ctest log given, every test program's
# seconds, its shards summed and its longest shard, costliest first.
#
# Usage: scripts/phase-table.sh PHASES [CTEST_LOG...]
set -euo pipefail
phases="$1"
shift
echo "=== where the time went (seconds)"
awk '$3 == "beside" { printf "  %-34s %6d  (at the same time)\n", "  " $1, $2; next }
     { printf "  %-34s %6d\n", $1, $2; total += $2 } END { printf "  %-34s %6d\n", "total", total }' "$phases"
for log in "$@"; do
  [ -f "$log" ] || continue
  echo "--- test programs of $(basename "$(dirname "$log")") (shards summed; longest shard; ctest's wall seconds)"
  # Lines like "  12/153 Test  #42: Foo_tests.shard1 ....   Passed   12.34 sec".
  # A program's shards and the fuzz replays count as one line each.
  awk '/ Test +#[0-9]+: / {
         name = ""; secs = ""
         for (i = 1; i <= NF; i++) {
           if ($i ~ /^#[0-9]+:$/) name = $(i + 1)
           if ($i == "sec" && i > 1) secs = $(i - 1)
         }
         if (name == "" || secs == "") next
         sub(/\.shard[0-9]+$/, "", name)
         sub(/^fuzz_replay_.*/, "fuzz_replay (all targets)", name)
         sum[name] += secs; n[name]++
         if (secs > longest[name]) longest[name] = secs
       }
       END {
         for (k in sum) printf "%10.1f %4d %8.1f %s\n", sum[k], n[k], longest[k], k
       }' "$log" | sort -rn |
    awk '{ printf "  %-40s %8.1f  %3d runs, longest %7.1f\n", $4, $1, $2, $3; total += $1 }
         END { printf "  %-40s %8.1f\n", "all programs", total }'
done
