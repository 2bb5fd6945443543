#!/usr/bin/env bash
# Builds zapas and runs every test: in the release build, under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded tests under
# ThreadSanitizer, then fuzzes the number texts and the case-file reader, each
# for a bounded time (libFuzzer, ZAPAS_FUZZ_SECONDS, default 20; 0 skips
# them). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
for preset in release sanitize tsan; do
  echo "=== $preset ==="
  cmake --preset "$preset" -DZAPAS_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# What the release build installs, and its Debian package.
echo "=== install and package ==="
scripts/check-package.sh build/release

# One fuzzing process (fine on two cores). New inputs go to the corpus in the
# build folder; the seeds in fuzz/seeds are only read.
fuzz_seconds=${ZAPAS_FUZZ_SECONDS:-20}
if [[ "$fuzz_seconds" != 0 ]]; then
  echo "=== fuzz (${fuzz_seconds} s) ==="
  cmake --preset fuzz -DZAPAS_WERROR=ON >/dev/null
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
fi
