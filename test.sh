#!/usr/bin/env bash
# Builds zapas and runs every test: in the release build, under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded tests under
# ThreadSanitizer, then fuzzes the number texts, the case-file reader, the
# sales record's reader and the JSON lines' reader, each
# for a bounded time (libFuzzer, ZAPAS_FUZZ_SECONDS, default 20; 0 skips
# them). Exits non-zero on any failure.
# Tests that cannot run here (no locale can be generated, no monospace font)
# skip themselves; the last line says how many did and which.
# ZAPAS_CPUS=0,1 ./test.sh runs all of it on those CPUs alone (taskset -c), as
# on a machine with two cores; the build's and the tests' jobs follow (nproc).
set -euo pipefail
cd "$(dirname "$0")"

if [[ -n "${ZAPAS_CPUS:-}" && "${ZAPAS_PINNED:-}" != "$ZAPAS_CPUS" ]]; then
  exec env ZAPAS_PINNED="$ZAPAS_CPUS" taskset -c "$ZAPAS_CPUS" "$0" "$@"
fi

scripts/install-deps.sh

jobs=$(nproc)
skipped=()
for preset in release sanitize tsan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # Test names are what a report and a rerun (ctest -R) go by: they must
  # read the same in every build, without a parameter's bytes or address.
  if unstable=$(ctest --preset "$preset" -N | grep -E 'GetParam\(\) =|GetTypeParam\(\) =|byte object <'); then
    echo "Test names that change from build to build:" >&2
    echo "$unstable" | head -n 5 >&2
    exit 1
  fi
  junit="$PWD/build/$preset/ctest-results.xml"
  ctest --preset "$preset" -j "$jobs" --output-junit "$junit"
  # A skipped GoogleTest case prints "[  SKIPPED ] Suite.Name (0 ms)", a
  # skipped Qt Test function "SKIP   : Class::function(row) reason"; ctest
  # sees the second only as a pass of the whole program.
  while IFS= read -r name; do
    skipped+=("$preset: $name")
  done < <(sed -e 's/^[[:space:]]*<system-out>//' "$junit" |
             sed -n -e 's/^\[  SKIPPED \] \([^ ]*\) ([0-9]* ms)$/\1/p' \
                    -e 's/^SKIP   : \([^(]*([^)]*)\).*/\1/p' | sort -u)
done

# What the release build installs, and its Debian package.
echo "=== install and package ==="
scripts/check-package.sh build/release

# One fuzzing process at a time (fine on two cores). New inputs go to the
# corpora in the build folder; the seeds in fuzz/seeds, fuzz/case-seeds,
# fuzz/sales-seeds and fuzz/line-seeds are only read.
fuzz_seconds=${ZAPAS_FUZZ_SECONDS:-20}
if [[ "$fuzz_seconds" != 0 ]]; then
  echo "=== fuzz (${fuzz_seconds} s) ==="
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  mkdir -p build/fuzz/corpus
  build/fuzz/fuzz/NumberTextFuzz -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/NumberText.dict -print_final_stats=1 \
    build/fuzz/corpus fuzz/seeds
  echo "=== fuzz case files (${fuzz_seconds} s) ==="
  mkdir -p build/fuzz/case-corpus
  build/fuzz/fuzz/CaseFileFuzz -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/CaseFile.dict -print_final_stats=1 \
    build/fuzz/case-corpus fuzz/case-seeds
  echo "=== fuzz sales records (${fuzz_seconds} s) ==="
  mkdir -p build/fuzz/sales-corpus
  build/fuzz/fuzz/SalesRecordFuzz -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/SalesRecord.dict -print_final_stats=1 \
    build/fuzz/sales-corpus fuzz/sales-seeds
  echo "=== fuzz JSON lines (${fuzz_seconds} s) ==="
  mkdir -p build/fuzz/line-corpus
  build/fuzz/fuzz/CaseLineFuzz -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/CaseLine.dict -print_final_stats=1 \
    build/fuzz/line-corpus fuzz/line-seeds
fi

if ((${#skipped[@]} > 0)); then
  printf -v list '%s; ' "${skipped[@]}"
  echo "Skipped: ${#skipped[@]} tests (${list%; })"
else
  echo "Skipped: none"
fi
