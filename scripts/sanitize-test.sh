#!/usr/bin/env bash
# The test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and run headless with leak checking; leaks of the platform libraries are
# suppressed by .ci/lsan.supp. Uses clang++ when installed (it builds the sanitized code
# several times faster than g++ here), else the default compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-asan
options=(-DORVANEL_SANITIZE=ON)
if [[ ! -f "$dir/build.ninja" ]] && command -v clang++ >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}"
# Only what the tests run: the two test programs and the tools they start.
cmake --build "$dir" --target orvanel_unit_tests orvanel_gui_tests orvanel-batch \
  orvanel-make-colour-maps
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa's software driver stays loaded for the whole of each process: eglTerminate unloads it
# otherwise, and what it still held would then look leaked with no library left to name.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
xvfb-run -a -s '-screen 0 1280x1024x24' \
  env ${driver:+LD_PRELOAD="$driver"} \
  ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$(nproc)"
