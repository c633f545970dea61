#!/usr/bin/env bash
# Installs what a fresh Debian 12 lacks to build, run and test the tool, and the packages named
# as arguments (tools/build-windows adds the cross-build's). Quick when everything is already
# there: it only asks dpkg.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  qt6-l10n-tools qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-psql postgresql poppler-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  fonts-wqy-microhei
  mbpoll ser2net xvfb xauth
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils
  scdoc cmark-gfm lintian appstream
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
