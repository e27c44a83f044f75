#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless (one Xvfb server per
# core, each GUI test on a server of its own), every test with a time limit. Exits non-zero when
# any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
scripts/ctest-displays.sh build --timeout 300
