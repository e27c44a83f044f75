#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless: one Xvfb server
# around ctest, every test with a time limit. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
xvfb-run -a -s '-screen 0 1280x1024x24' \
  ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)"
