#!/usr/bin/env bash
# The README's "Many kiosks" commands on this machine: 10,000 generated
# kiosks solved by one zapas-solve run, by GNU parallel over shards of the
# file (its output joined is the single run's, byte for byte, for lines
# without a name too) and by the Python module on a Dask LocalCluster of
# worker processes (the single run's output too, with --days --csv as
# well). Prints each way's cases per second.
# Usage: ManyKiosksTest.sh SOURCE_DIR ZAPAS_SOLVE_DIR PYTHON_MODULE_DIR [KIOSKS] [JOBS]
set -euo pipefail
source_dir=$1
export PATH="$2:$PATH"
export PYTHONPATH="$3${PYTHONPATH:+:$PYTHONPATH}"
kiosks=${4:-10000}
jobs=${5:-4}

command -v parallel >/dev/null || { echo "SKIPPED: GNU parallel (package parallel) is not installed"; exit 77; }
/usr/bin/python3 -c "import dask.distributed" 2>/dev/null \
  || { echo "SKIPPED: Dask (package python3-distributed) is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
scripts=$source_dir/scripts
seconds() { date +%s.%N; }
rate() { /usr/bin/python3 -c "import sys; print(f'{int(sys.argv[1]) / (float(sys.argv[3]) - float(sys.argv[2])):,.0f}')" "$kiosks" "$1" "$2"; }

"$scripts/make-kiosks.py" "$kiosks" > kiosks.jsonl
[[ $(wc -l < kiosks.jsonl) -eq $kiosks ]]

t0=$(seconds)
zapas-solve --jobs "$jobs" < kiosks.jsonl > solved.jsonl
t1=$(seconds)
echo "zapas-solve --jobs $jobs: $(rate "$t0" "$t1") cases/s"
[[ $(wc -l < solved.jsonl) -eq $kiosks ]]
if grep -q '"error"' solved.jsonl; then
  echo "a generated kiosk was not solved: $(grep -m1 '"error"' solved.jsonl)" >&2
  exit 1
fi

# Shards of the file, one zapas-solve each, joined in order. The lines
# without a "name" are named by their numbers, which --first-line carries
# into each shard: the blocks are 1000 lines each, so shard {#} starts at
# line 1000 {#} - 999.
sed 's/"name":"[^"]*",//' kiosks.jsonl > unnamed.jsonl
[[ $(grep -c '"name"' unnamed.jsonl || true) -eq 0 ]]
zapas-solve --jobs "$jobs" < unnamed.jsonl > unnamed-solved.jsonl
t0=$(seconds)
parallel --pipe -N 1000 -k -j "$jobs" zapas-solve --jobs 1 --first-line '$(( {#} * 1000 - 999 ))' \
  < unnamed.jsonl > parallel.jsonl
t1=$(seconds)
echo "parallel --pipe -N 1000 -j $jobs: $(rate "$t0" "$t1") cases/s"
cmp unnamed-solved.jsonl parallel.jsonl

# The shards as files, as a job array takes them; split counts every line,
# so an empty one (skipped, but counted) keeps the numbers too, where
# parallel --pipe would take a run of empty lines for one.
sed '1000{p;s/.*//}' unnamed.jsonl > blank.jsonl
zapas-solve --jobs "$jobs" < blank.jsonl > blank-solved.jsonl
split -l 1000 -a 4 -d blank.jsonl shard-
t0=$(seconds)
parallel -k -j "$jobs" 'zapas-solve --jobs 1 --first-line $(( {#} * 1000 - 999 )) < {}' ::: shard-* > shards.jsonl
t1=$(seconds)
echo "parallel over $(ls shard-* | wc -l) shard files -j $jobs: $(rate "$t0" "$t1") cases/s"
cmp blank-solved.jsonl shards.jsonl

# The Python module on Dask's distributed scheduler: zapas-solve's lines,
# byte for byte.
t0=$(seconds)
"$scripts/zapas-dask.py" kiosks.jsonl --workers "$jobs" > dask.jsonl
t1=$(seconds)
echo "Dask LocalCluster of $jobs worker processes, start-up included: $(rate "$t0" "$t1") cases/s"
cmp solved.jsonl dask.jsonl

# The script's --days, as zapas-solve's: each best plan's day in the CSV
# rows of the first 1000 kiosks.
head -n 1000 kiosks.jsonl > some.jsonl
zapas-solve --jobs "$jobs" --days --csv < some.jsonl > days.csv
head -n 1 days.csv | grep -q ',days_mean,'
"$scripts/zapas-dask.py" some.jsonl --workers "$jobs" --days --csv > dask-days.csv
cmp days.csv dask-days.csv
echo "many kiosks: all good"
