#!/usr/bin/env bash
# Installs what is needed and builds the whole system (optimised).
# Until the application exists, building everything is the main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
echo "Built: $root/build/release"
