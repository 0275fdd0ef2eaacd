#!/usr/bin/env bash
# The temporary folder of a ctest run (TMPDIR of every test).
#
#   ov-test-tmp.sh start DIR   makes DIR empty, before the first test
#   ov-test-tmp.sh check DIR   after the last test: lists what the tests
#                              left in DIR and fails when there is anything
#                              (it stays there to be looked at; the next
#                              start removes it)
#
# DIR is open to every account, sticky, as the machine's temporary folder
# is: tests that run a step as another user keep their files in it too.
set -euo pipefail

cmd=${1:?start or check}
dir=${2:?folder}

case "$cmd" in
  start)
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 1777 "$dir"
    ;;
  check)
    if [ ! -d "$dir" ]; then
      echo "$dir is missing: a test removed the temporary folder itself" >&2
      exit 1
    fi
    left=$(find "$dir" -mindepth 1 -maxdepth 3 | LC_ALL=C sort)
    if [ -n "$left" ]; then
      echo "The tests left these in their temporary folder $dir:" >&2
      printf '%s\n' "$left" | sed "s|^$dir/|  |" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 start|check DIR" >&2
    exit 2
    ;;
esac
