#!/usr/bin/env bash
# Installs what is missing, builds Zelvane and starts it on a simulated unit
# (zelvane --demo: unitsim on a fresh pseudo-terminal as COM1, for this run only).
# Without a display it runs the same demo on a virtual one until the unit's
# project is read, saves a screenshot and prints where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target zelvane unitsim
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/zelvane --demo "$@"
fi
shot="${ZELVANE_DEMO_SCREENSHOT:-$(mktemp -d)/zelvane-demo.png}"
echo "demo: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set);"
echo "demo: running the demo on a virtual display until the unit's project is read"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
xvfb-run -a -s "-screen 0 1280x800x24" build/bin/zelvane --demo-screenshot "$shot" "$@"
echo "demo: screenshot of the main window: $shot"
