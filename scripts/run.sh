#!/usr/bin/env bash
# Installs what is missing, builds, and starts Orvanel from the repository root (the program
# reads src/shader/ and data/ relative to its working directory).
set -euo pipefail
# Arguments go on to the program ("scripts/run.sh path/to/dataset.gri"); paths that exist are
# made absolute first, so they still name the same files from the repository root.
args=()
for arg in "$@"; do
  if [[ -e "$arg" ]]; then args+=("$(realpath -- "$arg")"); else args+=("$arg"); fi
done
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/orvanel "${args[@]}"
