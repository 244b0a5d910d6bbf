#!/usr/bin/env bash
# Installs what is missing, builds Zelvane and starts it on a simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/zelvane ]; then
  exec build/bin/zelvane --demo "$@"
fi
# Until the window program exists, show the sample project with the companion.
exec build/bin/zelvanectl show samples/demo.prj
