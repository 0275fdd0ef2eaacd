#!/usr/bin/env bash
# Installs what is needed, builds the whole system (optimised) and runs the
# main job: a preflight of one corpus file with the default profile, which
# writes its PDF report and the listing of its items. It ends with the
# paths of the two.
# Usage: scripts/run.sh [FILE]   (default: ../shared/corpus/pdf/annotation-line.pdf)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
file="${1:-$root/../shared/corpus/pdf/annotation-line.pdf}"
out="$root/build/release/main-job"
mkdir -p "$out"
# 1: the run found errors or failures, which is a result, not a failure.
status=0
"$root/build/release/ovpreflight" "$file" --out "$out" || status=$?
if [ "$status" -gt 1 ]; then exit "$status"; fi
