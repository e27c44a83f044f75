#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder given as $1). Further arguments
# are CMake options (-D...): they configure the folder again, also when it exists already.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [[ ! -f "$dir/build.ninja" || $# -gt 0 ]]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir"
