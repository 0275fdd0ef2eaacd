#!/usr/bin/env bash
# Configures and builds one configuration: release (default), asan, tsan or ui.
# Usage: scripts/build.sh [release|asan|tsan|ui]
#   OV_WERROR=ON   compiler warnings are errors (CI's choice, see
#                  scripts/test.sh); default OFF. A configured build folder
#                  takes the new choice when it changes.
#   OV_TARGETS="a b" builds only these targets (and what they need), for
#                  working on one module without building everything.
#   OV_JOBS=N      compiles N units at once (default: the cores this
#                  process may use), for builds sharing a machine.
#
# asan is the configuration CI runs: AddressSanitizer and
# UndefinedBehaviorSanitizer over everything, benchmarks included so that they
# keep compiling. It is optimised lightly and carries line tables only, which
# is all a sanitizer report needs and much cheaper to compile and link.
#
# ui builds the Winelib user interface and its GUI test programs, and only
# what they link, under UndefinedBehaviorSanitizer: AddressSanitizer cannot
# run inside a Winelib program (the portable code keeps its tests in asan).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/ccache-env.sh"
config="${1:-release}"
targets=()
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_SANITIZE=ON
                  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DOV_TEST_EXIT_HOOK=ON) ;;
  tsan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_TSAN=ON -DOV_BUILD_BENCHMARKS=OFF) ;;
  ui)      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_UI=ON -DOV_UBSAN=ON -DOV_BUILD_BENCHMARKS=OFF
                  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
           targets=(--target ov_gui_tests) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
build="$root/build/$config"
werror="${OV_WERROR:-OFF}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" "${flags[@]}" -DOV_WERROR="$werror"
elif ! grep -qx "OV_WERROR:BOOL=$werror" "$build/CMakeCache.txt"; then
  cmake "$build" -DOV_WERROR="$werror"
fi
if [ -n "${OV_TARGETS:-}" ]; then
  read -r -a only <<< "$OV_TARGETS"
  targets=()
  for t in "${only[@]}"; do targets+=(--target "$t"); done
fi
cmake --build "$build" --parallel "${OV_JOBS:-$(nproc)}" "${targets[@]}"
