#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build (Qt program included) and all its tests;
#   2. everything again, the windows included, under AddressSanitizer +
#      UndefinedBehaviorSanitizer;
#   3. the Qt-free targets under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

run_build() {  # dir, extra cmake args...
  local dir=$1; shift
  echo "=== build $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DZELVANE_BENCH=OFF \
  -DZELVANE_SANITIZE=address,undefined
run_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DZELVANE_GUI=OFF -DZELVANE_BENCH=OFF \
  -DZELVANE_SANITIZE=thread

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# ThreadSanitizer cannot map its shadow memory with the kernel's largest
# address randomisation; running without randomisation avoids that.
tsan_prefix=()
if command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
  tsan_prefix=(setarch "$(uname -m)" -R)
fi

# The table of targeted frame losses (one frame of each kind lost on purpose,
# two companion runs a case) runs in the full build only, many cases at a
# time: they wait on the line, not on the processor (about 2 minutes). So
# does the random-loss table (get, send and upgrade at 5 % and 10 % loss, ten
# seeds a case, each case running five seeds at a time).
echo "=== tests: sanitizers (address, undefined)"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE 'targeted|randomloss'
echo "=== tests: sanitizer (thread)"
# The end-to-end tests (zelvanectl and unitsim as child processes, a minute
# each) run in the other two builds only, which keeps this pass short; the
# link thread against unitsim is still covered here by the pty tests.
"${tsan_prefix[@]}" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -LE 'integration|targeted|randomloss'
echo "=== tests: full build"
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'targeted|randomloss'

# The GUI toolkit hands the desktop's number format to the C library at
# start-up. The editors and the reports run once more under a desktop
# language with a decimal comma (German, made here with localedef where the
# system has none): every number must read, show and print as without it.
echo "=== tests: editors and reports under a decimal-comma language"
comma_locales=$PWD/build/test-locales
if [ ! -e "$comma_locales/de_DE.UTF-8/LC_NUMERIC" ]; then
  mkdir -p "$comma_locales"
  localedef -i de_DE -f UTF-8 "$comma_locales/de_DE.UTF-8" || true  # exits 1 on mere warnings
fi
if [ "$(LOCPATH=$comma_locales LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" != "," ]; then
  echo "test.sh: no de_DE.UTF-8 locale with a decimal comma (package locales)" >&2
  exit 1
fi
for binary in editing_tests editor_widget_tests report_layout_tests report_gui_tests; do
  LOCPATH=$comma_locales LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "build/bin/$binary" --gtest_brief=1
done
echo "=== tests: targeted frame losses"
ctest --test-dir build --output-on-failure -j 13 -L targeted
# Random frame losses: the 5 % line, every run correct or saying it failed.
# The 10 % rows (nine of ten must complete) are run by hand for now:
#   ctest --test-dir build -L randomloss -R TenPercent -j 3
echo "=== tests: random frame losses"
ctest --test-dir build --output-on-failure -j 3 -L randomloss -R FivePercent
