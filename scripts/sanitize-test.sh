#!/usr/bin/env bash
# The test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (scripts/asan-build.sh, shared with the fuzz targets) and run headless with leak
# checking; leaks of the platform libraries are suppressed by .ci/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the tests run: the two test programs and the tools they start.
scripts/asan-build.sh orvanel_unit_tests orvanel_gui_tests orvanel-batch orvanel-make-colour-maps
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa's software driver stays loaded for the whole of each process: eglTerminate unloads it
# otherwise, and what it still held would then look leaked with no library left to name.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [[ -n "$driver" ]]; then export LD_PRELOAD="$driver"; fi
scripts/ctest-displays.sh build-asan --timeout 600
