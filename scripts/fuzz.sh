#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan) into build-asan/ (shared with
# the sanitized test suite, scripts/asan-build.sh) and runs each for SECONDS (default 60) on its
# corpus, which starts from seeds made from the samples (fuzz/make-seeds.py); as many run side by
# side as there are cores. Findings land in build-asan/findings/. Exits non-zero on a finding;
# skipped, with a line saying so, when clang++ is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, fuzz targets not built"
  exit 0
fi
dir=build-asan
fuzzers=(FlowDataFuzzer NetCDFFuzzer TFFileFuzzer EffectFileFuzzer ViewFileFuzzer)
scripts/asan-build.sh "${fuzzers[@]}"
if [[ ! -x "$dir/fuzz/${fuzzers[0]}" ]]; then
  echo "fuzz: $dir/ was configured without clang's fuzzer; remove it and run again" >&2
  exit 1
fi
python3 fuzz/make-seeds.py "$dir/seeds"
mkdir -p "$dir/findings" "$dir/fuzz-logs"
scratch=$(mktemp -d /dev/shm/orvanel-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_fuzzer() {
  local fuzzer=$1
  mkdir -p "$dir/corpus/$fuzzer" "$scratch/$fuzzer"
  # 4 GB: a dataset the machine can hold may take more than libFuzzer's default 2 GB; an
  # input that takes 30 s is reported as a hang.
  # The netCDF library allocates what a classic header declares (a dimension count, say)
  # before comparing it with the input: a damaged header asks for gigabytes. Allocations over
  # 2 GB fail (return null) for the NetCDF target, so the library refuses such a header as a
  # real load on a machine without that memory sees it; the reader's own buffers are limited
  # to 16 MB by the target, far below.
  local asan_options=${ASAN_OPTIONS:-}
  if [[ $fuzzer == NetCDFFuzzer ]]; then
    asan_options="allocator_may_return_null=1:max_allocation_size_mb=2048${asan_options:+:$asan_options}"
  fi
  ASAN_OPTIONS=$asan_options ORVANEL_FUZZ_SCRATCH=$scratch/$fuzzer "$dir/fuzz/$fuzzer" \
    -max_total_time="$seconds" -malloc_limit_mb=4096 \
    -rss_limit_mb=4096 -max_len=65536 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$fuzzer-" "$dir/corpus/$fuzzer" "$dir/seeds/$fuzzer"
}

# One fuzzer per core at a time; each one's output goes to its log, shown whole on a finding.
status=0
running=()
finish_oldest() {
  local fuzzer=${running[0]}
  running=("${running[@]:1}")
  if wait "${pids[$fuzzer]}"; then
    echo "fuzz: $fuzzer clean ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' \
      "$dir/fuzz-logs/$fuzzer.log" || true))"
  else
    echo "fuzz: $fuzzer FAILED; its output:"
    cat "$dir/fuzz-logs/$fuzzer.log"
    status=1
  fi
}
declare -A pids
for fuzzer in "${fuzzers[@]}"; do
  if ((${#running[@]} >= $(nproc))); then finish_oldest; fi
  echo "fuzz: $fuzzer for ${seconds} s"
  run_fuzzer "$fuzzer" >"$dir/fuzz-logs/$fuzzer.log" 2>&1 &
  pids[$fuzzer]=$!
  running+=("$fuzzer")
done
while ((${#running[@]} > 0)); do finish_oldest; done
exit $status
