#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan) into build-fuzz/ and runs
# each in turn for SECONDS (default 60) on its corpus, which starts from seeds made from the
# samples (fuzz/make-seeds.py). Findings land in build-fuzz/findings/. Exits non-zero on a
# finding; skipped, with a line saying so, when clang++ is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, fuzz targets not built"
  exit 0
fi
dir=build-fuzz
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORVANEL_FUZZ=ON
fi
fuzzers=(FlowDataFuzzer NetCDFFuzzer TFFileFuzzer EffectFileFuzzer ViewFileFuzzer)
cmake --build "$dir" --target "${fuzzers[@]}"
python3 fuzz/make-seeds.py "$dir/seeds"
mkdir -p "$dir/findings"
scratch=$(mktemp -d /dev/shm/orvanel-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for fuzzer in "${fuzzers[@]}"; do
  mkdir -p "$dir/corpus/$fuzzer"
  echo "fuzz: $fuzzer for ${seconds} s"
  # 4 GB: a dataset the machine can hold may take more than libFuzzer's default 2 GB; an
  # input that takes 30 s is reported as a hang.
  # The netCDF library allocates what a classic header declares (a dimension count, say)
  # before comparing it with the input: a damaged header asks for gigabytes. Allocations over
  # 2 GB fail (return null) for the NetCDF target, so the library refuses such a header as a
  # real load on a machine without that memory sees it; the reader's own buffers are limited
  # to 16 MB by the target, far below.
  limits=(-malloc_limit_mb=4096)
  asan_options=${ASAN_OPTIONS:-}
  if [[ $fuzzer == NetCDFFuzzer ]]; then
    asan_options="allocator_may_return_null=1:max_allocation_size_mb=2048${asan_options:+:$asan_options}"
  fi
  ASAN_OPTIONS=$asan_options ORVANEL_FUZZ_SCRATCH=$scratch "$dir/fuzz/$fuzzer" \
    -max_total_time="$seconds" "${limits[@]}" \
    -rss_limit_mb=4096 -max_len=65536 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$fuzzer-" "$dir/corpus/$fuzzer" "$dir/seeds/$fuzzer"
done
