#!/usr/bin/python3
"""Solves a file of JSON lines (the numeric form of zapas-solve's input) on a
Dask cluster with the Python module zapas, and writes zapas-solve's lines in
input order: the same fields and the same numbers (Python writes a double
as the shortest text that reads back to it, as zapas-solve does, though not
always in the same notation: 100.0 for 100).

    scripts/zapas-dask.py kiosks.jsonl --workers 15 > solved.jsonl           # a LocalCluster here
    scripts/zapas-dask.py kiosks.jsonl --scheduler tcp://head:8786 > solved.jsonl

A case without a "name" is named by its line number in the whole file, as
zapas-solve names it. Only the numeric form is taken: a line holding a case
file's object gets an error line (zapas-solve reads those). Every worker must import zapas (the package
installed, or PYTHONPATH naming the module's folder).
"""

import argparse
import json
import sys

KEYS = ("purchase", "sale", "handback", "shares", "levels", "frequencies")


def solve_chunk(chunk):
    """The lines of (number, text) pairs solved, as JSON lines."""
    import zapas

    out = []
    for number, text in chunk:
        name = number
        try:
            case = json.loads(text)
            name = case.get("name", number)
            result = zapas.solve(**{k: case[k] for k in KEYS})
            line = {"case": name}
            line.update(result)
        except (ValueError, OverflowError, KeyError, TypeError) as error:
            line = {"case": name, "error": str(error)}
        out.append(json.dumps(line, ensure_ascii=False, separators=(",", ":")))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", help="a file of JSON lines")
    parser.add_argument("--workers", type=int, default=4, help="worker processes of a LocalCluster (default 4)")
    parser.add_argument("--scheduler", help="the address of a running scheduler, instead of a LocalCluster")
    parser.add_argument("--chunk", type=int, default=500, help="cases per task (default 500)")
    args = parser.parse_args()

    from dask.distributed import Client, LocalCluster

    with open(args.input, encoding="utf-8") as f:
        lines = [(n, t) for n, t in enumerate(f, 1) if t.strip()]
    chunks = [lines[i:i + args.chunk] for i in range(0, len(lines), args.chunk)]
    cluster = None
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        for part in client.gather(client.map(solve_chunk, chunks)):
            for line in part:
                sys.stdout.write(line + "\n")
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


if __name__ == "__main__":
    main()
