#!/usr/bin/env bash
# Installs what is missing, builds, and starts Orvanel from the repository root (the program
# reads src/shader/ and data/ relative to its working directory).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/orvanel
