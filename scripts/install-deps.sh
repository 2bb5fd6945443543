#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing zapas
# need, and only those that are missing. Shared by ./run.sh and ./test.sh.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev libxkbcommon-dev
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  clang libclang-rt-dev clang-format
  locales
  fonts-dejavu-core fonts-liberation2
  xvfb xauth imagemagick openbox xdotool x11-utils
  dbus-daemon dbus-bin dbus-x11 at-spi2-core
  desktop-file-utils appstream lintian dpkg-dev librsvg2-bin
  poppler-utils
  python3-dev pybind11-dev python3-pybind11 python3-pytest python3-numpy python3-distributed parallel
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Not root and no sudo: please install ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
