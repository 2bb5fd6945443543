#!/usr/bin/env bash
# zapas-solve over 10,000 kiosks of the built-in example's size
# (scripts/make-kiosks.py), the whole run timed from the start of the
# process to its end, reading and start-up included, on 1, 2, 4, 8 and 15
# cores (taskset -c 0..n-1, --jobs n); beside it, the program's start-up
# alone (--version) and the same kiosks through GNU parallel in shards.
# Median of RUNS runs (default 5).
#
#   bench/solve-bench.sh build/release [KIOSKS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
kiosks=${2:-10000}
runs=${3:-5}
solve=$PWD/$build/app/solve/zapas-solve
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
scripts/make-kiosks.py "$kiosks" > "$tmp/kiosks.jsonl"

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
wall() { local t0 t1; t0=$(date +%s%N); "$@" > /dev/null; t1=$(date +%s%N); echo "$(( (t1 - t0) / 1000 ))"; }

row() { awk -v name="$1" -v t="$2" -v n="$kiosks" 'BEGIN { printf "%-40s %9.1f ms %14.0f\n", name, t / 1000, n * 1e6 / t }'; }

printf '%-40s %12s %14s\n' "run ($kiosks kiosks)" "time" "cases/s"
startup=$(for _ in $(seq "$runs"); do wall taskset -c 0 "$solve" --version; done | median)
awk -v t="$startup" 'BEGIN { printf "%-40s %9.2f ms\n", "start-up alone (--version)", t / 1000 }'
for cores in 1 2 4 8 15; do
  t=$(for _ in $(seq "$runs"); do
        wall taskset -c "0-$((cores - 1))" "$solve" --jobs "$cores" < "$tmp/kiosks.jsonl"
      done | median)
  row "zapas-solve on $cores cores" "$t"
done
if command -v parallel > /dev/null; then
  t=$(for _ in $(seq "$runs"); do
        wall taskset -c 0-14 parallel --pipepart -a "$tmp/kiosks.jsonl" --block -1 -k -j 15 "$solve" --jobs 1
      done | median)
  row "parallel -j 15, zapas-solve --jobs 1" "$t"
fi
