#!/usr/bin/env bash
# ctest-displays.sh BUILD_DIR [CTEST OPTIONS...]: runs ctest in BUILD_DIR with one Xvfb server
# per core. Every GUI test takes one server for itself (the "displays" resource of its
# RESOURCE_GROUPS), so GUI tests run side by side without sharing a screen, focus or input,
# while the rest run on every core as before. The servers are stopped on every way out.
set -euo pipefail
dir=$1
shift
count=$(nproc)
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

ids=()
for ((k = 0; k < count; ++k)); do
  # Xvfb picks a free display number itself and writes it to the descriptor it is given. What
  # the caller preloads into the tests (the sanitized run preloads the GL driver) is not for it.
  env -u LD_PRELOAD Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display$k" \
    >"$scratch/xvfb$k.log" 2>&1 &
  pids+=($!)
done
for ((k = 0; k < count; ++k)); do
  for ((tries = 0; tries < 100; ++tries)); do
    [[ -s "$scratch/display$k" ]] && break
    sleep 0.1
  done
  number=$(tr -dc '0-9' <"$scratch/display$k")
  if [[ -z "$number" ]]; then
    echo "ctest-displays: Xvfb did not start:" >&2
    cat "$scratch/xvfb$k.log" >&2
    exit 1
  fi
  ids+=("\"id\": \"d$number\"")
done

displays="$scratch/displays.json"
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
  for ((k = 0; k < count; ++k)); do
    ((k > 0)) && printf ', '
    printf '{%s, "slots": 1}' "${ids[$k]}"
  done
  printf ']}]}\n'
} >"$displays"

# The first server also serves what runs outside a GUI test (listing the GUI tests before the
# run needs one).
export DISPLAY=":$(tr -dc '0-9' <"$scratch/display0")"
ctest --test-dir "$dir" --resource-spec-file "$displays" -j "$count" --output-on-failure "$@"
