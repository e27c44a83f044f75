#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and any further
# packages named as arguments (CI adds clang for the fuzz and sanitizer builds).
# Idempotent: when everything is present it only runs dpkg-query (about a second).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config libwxgtk3.2-dev libglew-dev libgl-dev libglu1-mesa-dev
  libegl-dev libgtest-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libgl1-mesa-dri
  libglx-mesa0 libegl-mesa0 xvfb xauth fonts-dejavu-core imagemagick libnetcdf-dev libhdf5-dev
  libpng-dev libjpeg-dev libtiff-dev libcairo2-dev libpango1.0-dev poppler-utils libxml2-utils
  libavcodec-dev libavformat-dev libavfilter-dev libswscale-dev libavutil-dev ffmpeg
  parallel
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=600 -y -q)
"${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update
"${sudo_cmd[@]}" apt-get "${apt_opts[@]}" install --no-install-recommends "${missing[@]}"
