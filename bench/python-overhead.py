#!/usr/bin/python3
"""The Python module's call beyond the search: zapas.solve timed on two
cases beside SolveCase of the same cases in C++ (bench/BatchBench.cpp's
BM_SolveCase, one thread), both in this run, and the difference. Case 0
has two levels (8 plans), so its call is nearly all overhead; case 1 is
the built-in example.

    taskset -c 2 bench/python-overhead.py build/release

The module is build/release/python's; numpy arrays are timed too when
numpy is there.
"""

import json
import os
import statistics
import subprocess
import sys
import timeit

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
sys.path.insert(0, os.path.join(build, "python"))
import zapas  # noqa: E402

EXAMPLE = dict(
    purchase=[0.5, 0.7, 1.0], sale=[1.0, 1.2, 2.0], handback=[0.2, 0.3, 0.4],
    shares=[[0, 0.4, 0.0], [0.6, 0, 0.1], [0.3, 0.5, 0]],
    levels=[0, 10, 20, 30, 40, 50],
    frequencies=[[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]],
)
TINY = dict(EXAMPLE, levels=[0, 1], frequencies=[[3, 17], [4, 24], [6, 12]])


def per_call(case, repeat=7):
    number = 20000 if case is TINY else 2000
    times = timeit.repeat(lambda: zapas.solve(**case, threads=1), number=number, repeat=repeat)
    return statistics.median(times) / number


def cpp_times():
    out = subprocess.run([os.path.join(build, "bench", "batch_bench"), "--benchmark_filter=BM_SolveCase",
                          "--benchmark_format=json", "--benchmark_repetitions=7",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True).stdout
    rows = json.loads(out)["benchmarks"]
    return {int(r["run_name"].split("/")[1]): r["real_time"] * 1e-9
            for r in rows if r.get("aggregate_name") == "median"}


def main():
    cpp = cpp_times()
    cases = [("two levels", 0, TINY), ("built-in example", 1, EXAMPLE)]
    try:
        import numpy
        cases.append(("built-in example, numpy arrays", 1, {k: numpy.array(v) for k, v in EXAMPLE.items()}))
    except ImportError:
        pass
    print(f"{'case':34} {'zapas.solve':>12} {'SolveCase':>12} {'overhead':>10}")
    for name, which, case in cases:
        python = per_call(case)
        print(f"{name:34} {python * 1e6:10.1f} us {cpp[which] * 1e6:10.1f} us {(python - cpp[which]) * 1e6:8.1f} us")


if __name__ == "__main__":
    main()
