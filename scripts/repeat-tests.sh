#!/bin/bash
# Runs the window groups and the desktop tests (every test labelled "gui":
# the offscreen window groups in both languages, the real program under
# Xvfb, its exit codes and command line) REPEATS times in a row, JOBS of
# them side by side, and stops at the first failure: a test that fails at
# random shows here long before it stops somebody's work.
#
#   scripts/repeat-tests.sh BUILD_DIR [REPEATS] [JOBS] [REGEX]
#
#   scripts/repeat-tests.sh build/release                  20 times, 4 at once
#   scripts/repeat-tests.sh build/sanitize 20 4            the same on the sanitize build
#   taskset -c 0,1 scripts/repeat-tests.sh build/release 20 2
#                                                          on two cores
#   scripts/repeat-tests.sh build/release 50 2 'gui\.desktop'
#                                                          only the tests REGEX names (ctest -R)
#
# BUILD_DIR is a configured and built folder (cmake --preset ...; cmake
# --build --preset ...); REPEATS defaults to 20, JOBS to 4. It is
#   ctest --test-dir BUILD_DIR -L gui [-R REGEX] --repeat until-fail:REPEATS -j JOBS
# with the sanitizers' options of the sanitize test preset, and prints how
# long it took. Exits with ctest's code: 0 when every run of every test
# passed.
set -u
if (($# < 1 || $# > 4)); then
  sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
build=$1
repeats=${2:-20}
jobs=${3:-4}
regex=${4:-}
if [[ ! -f $build/CTestTestfile.cmake ]]; then
  echo "repeat-tests: $build is not a configured build folder" >&2
  exit 2
fi
if ! [[ $repeats =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "repeat-tests: REPEATS and JOBS are whole numbers from 1" >&2
  exit 2
fi
source=$(cd "$(dirname "$0")/.." && pwd)
# As the sanitize test preset runs them (harmless in other builds).
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source/tests/support/lsan.supp:print_suppressions=0}

selection=(-L gui)
[[ -n $regex ]] && selection+=(-R "$regex")
count=$(ctest --test-dir "$build" -N "${selection[@]}" | sed -n 's/^Total Tests: //p')
echo "repeat-tests: ${count:-0} tests of $build, $repeats times, $jobs at once" \
  "(CPUs $(taskset -pc $$ 2>/dev/null | sed 's/.*: //'))"
start=$(date +%s)
ctest --test-dir "$build" "${selection[@]}" --repeat "until-fail:$repeats" -j "$jobs" --output-on-failure
code=$?
echo "repeat-tests: exit code $code after $(($(date +%s) - start)) s"
exit $code
