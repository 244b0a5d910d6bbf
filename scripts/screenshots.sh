#!/usr/bin/env bash
# Screenshots of Zelvane on a virtual display, against the simulated unit:
# the main window on line with the unit's project open, the COM Port dialog,
# the Transfer Status window, the Options dialog, the Programs page and the
# Pattern page (its four guns one under the other, each with another bead
# type and a selected bead) and the connection log docked below the projects.
# Prints where they are (not for committing).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$(mktemp -d)}"
mkdir -p "$out"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j 2 --target zelvane unitsim
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
for what in main comport transfer options programs pattern connection; do
  xvfb-run -a -s "-screen 0 1280x800x24" build/bin/zelvane --demo-screenshot "$out/$what.png" --demo-shot-of "$what" >/dev/null
  echo "screenshots: $out/$what.png"
done
