#!/usr/bin/env bash
# Screenshots of Zelvane on a virtual display, against the simulated unit:
# the main window on line with the unit's project open, the COM Port dialog,
# the Transfer Status window, the Options dialog, the Programs page and the
# Pattern page (its four guns one under the other, each with another bead
# type and a selected bead), the program sheet with its Undo and Redo
# buttons after a drag, the Programs page saying that the unit runs
# another version of a program edited on the PC, the Monitor on line with a fault and two
# warnings, the Fault Log, Diagnostics and communication diagnostics over
# it, the connection log docked below the projects, the Reports dialog, the
# print preview, the Setup and More Setup pages of a project file beside the
# unit's (what the unit holds and what the project holds), the question
# before sending fewer programs than the unit holds, and the first page of
# each report. Prints where they are (not for committing).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$(mktemp -d)}"
mkdir -p "$out"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j 2 --target zelvane unitsim
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
for what in main comport transfer options programs pattern sheet unitcopy monitor faultlog diagnostics comm \
    connection reports preview setup moresetup sendask; do
  xvfb-run -a -s "-screen 0 1280x800x24" build/bin/zelvane --demo-screenshot "$out/$what.png" --demo-shot-of "$what" >/dev/null
  echo "screenshots: $out/$what.png"
done
# The first page of each report of the sample project, as printed (PDF, then PNG).
for report in summary project program; do
  build/bin/zelvane --report "$report" -o "$out/report-$report.pdf" samples/demo.prj
  pdftoppm -r 100 -f 1 -l 1 -png -singlefile "$out/report-$report.pdf" "$out/report-$report"
  echo "screenshots: $out/report-$report.png"
done
