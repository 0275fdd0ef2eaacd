#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: once optimised and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# fuzzing run of the object parser.
# Usage: scripts/test.sh [release|asan|tsan|fuzz ...]   (default: release asan fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
configs=("$@")
if [ ${#configs[@]} -eq 0 ]; then configs=(release asan fuzz); fi
for config in "${configs[@]}"; do
  if [ "$config" = fuzz ]; then
    echo "=== fuzz: object parser, ${OV_FUZZ_SECONDS:-30} s"
    "$root/scripts/fuzz.sh" "${OV_FUZZ_SECONDS:-30}"
    continue
  fi
  echo "=== $config: build"
  "$root/scripts/build.sh" "$config"
  echo "=== $config: test"
  (cd "$root/build/$config" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
done
