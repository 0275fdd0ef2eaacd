#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: once optimised and
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/test.sh [release|asan|tsan ...]   (default: release asan)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
configs=("$@")
if [ ${#configs[@]} -eq 0 ]; then configs=(release asan); fi
for config in "${configs[@]}"; do
  echo "=== $config: build"
  "$root/scripts/build.sh" "$config"
  echo "=== $config: test"
  (cd "$root/build/$config" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
done
