#!/usr/bin/env bash
# The Wine prefix that the GUI tests of one run share.
#
#   ov-wine-prefix.sh setup DIR     makes DIR a new prefix (wineboot -i) with
#                                   Wine's own fonts in its fonts folder
#   ov-wine-prefix.sh cleanup DIR   stops the wineserver of that prefix and
#                                   removes the prefix
#
# Only this prefix's processes are touched: wineserver -k talks to the
# server of WINEPREFIX alone.
set -euo pipefail
# Wine finds the prefix's server through a folder in TMPDIR: one for all.
unset TMPDIR

cmd=${1:?setup or cleanup}
prefix=${2:?folder}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
# No display for the set-up: Wine's first start must not need one.
unset DISPLAY

case "$cmd" in
  setup)
    if [ -d "$prefix" ]; then wineserver -k 2>/dev/null || true; fi
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    wineboot -i >/dev/null 2>&1 || { echo "wineboot -i failed for $prefix" >&2; exit 1; }
    # Wine's fonts in the prefix, so that texts are drawn the same on every
    # machine whatever the system fonts are.
    fonts="$prefix/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    for source in /usr/share/wine/fonts /usr/lib/x86_64-linux-gnu/wine/fonts; do
      if [ -d "$source" ]; then cp -f "$source"/* "$fonts"/ 2>/dev/null || true; fi
    done
    # The set-up's own processes end before the first test starts.
    wineserver -w
    test -f "$prefix/system.reg" || { echo "$prefix has no registry" >&2; exit 1; }
    ;;
  cleanup)
    if [ -d "$prefix" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$prefix"
    fi
    ;;
  *)
    echo "usage: $0 setup|cleanup DIR" >&2
    exit 2
    ;;
esac
