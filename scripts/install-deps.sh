#!/usr/bin/env bash
# Installs, from Debian's packages, what Zelvane needs to build, test and run.
# Idempotent: packages already present are skipped, and nothing is fetched
# when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config        # toolchain
  libgtest-dev libgmock-dev               # unit tests
  qt6-base-dev qt6-svg-dev libgl-dev      # the Qt program
  nlohmann-json3-dev                      # JSON of the companion and the simulator
  clang libclang-rt-14-dev                # fuzz targets and sanitizer runtimes
  fonts-liberation                        # report and graph fonts (Arial/Times metrics)
  xvfb xauth x11-apps imagemagick         # demo and screenshots without a display
  poppler-utils                           # looking at printed reports
  socat                                   # null-modem pairs for manual tests
  locales                                 # a decimal-comma language (de_DE) for the editor and report tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
