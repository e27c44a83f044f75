#!/usr/bin/env bash
# asan-build.sh TARGET...: builds the targets into build-asan/, the one sanitized build that the
# fuzz targets and the sanitized test suite share. With clang++ everything there is built with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's coverage hooks (ORVANEL_FUZZ), so
# the fuzz targets and the test programs link the same objects and the code is compiled once;
# the hooks do nothing outside a fuzz target. Without clang++ (g++ has no libFuzzer) the folder
# is sanitized only.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-asan
if [[ ! -f "$dir/build.ninja" ]]; then
  options=(-DORVANEL_SANITIZE=ON)
  if command -v clang++ >/dev/null; then
    # Line tables are all a sanitizer report needs to name file and line; full debug
    # information would double the link time of the test programs.
    options+=(-DCMAKE_CXX_COMPILER=clang++ -DORVANEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG")
  fi
  cmake -S . -B "$dir" -G Ninja "${options[@]}"
fi
cmake --build "$dir" --target "$@"
