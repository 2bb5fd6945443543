#!/usr/bin/python3
"""Solves a file of JSON lines on a Dask cluster, writing zapas-solve's output.

    scripts/zapas-dask.py kiosks.jsonl --workers 15 > solved.jsonl           # a LocalCluster here
    scripts/zapas-dask.py kiosks.jsonl --scheduler tcp://head:8786 > solved.jsonl
    zcat kiosks.jsonl.gz | scripts/zapas-dask.py - --scheduler tcp://head:8786 --top 3 --csv > solved.csv

Every line is solved by zapas.solve_line, the Python module's entry to the
very reader, solver and writer zapas-solve runs, so the output is zapas-solve's
byte for byte, in input order, with the same options (--top, --compare,
--breakdown, --days, --csv, --threads, --case-seconds, --separator): limits, records,
case files' objects and error lines included. The input is read as it comes,
in chunks of --chunk lines, with at most --in-flight chunks on the cluster at
once, so memory stays bounded whatever the input's size and the first lines
come out while the input still arrives. A line longer than zapas-solve takes
gets zapas-solve's error line without being held whole.

The exit status is zapas-solve's: 0 when every case was solved, 1 when some
case got an error line (or the input could not be read, or a task failed), 2
for a mistake on the command line; Ctrl+C stops the run (130) and, on a
LocalCluster, its workers. Every worker must import zapas (the package
installed, or PYTHONPATH naming the module's folder).
"""

import argparse
import collections
import contextlib
import os
import queue
import signal
import sys
import threading


def solve_chunk(first, lines, options):
    """zapas-solve's output for lines numbered from first: the text to write
    and how many cases failed."""
    import zapas

    out = []
    failed = 0
    for number, text in enumerate(lines, first):
        line, solved = zapas.solve_line(text, number, **options)
        if line is not None:
            out.append(line + "\n")
        failed += not solved
    return "".join(out), failed


def read_chunks(stream, size, longest, into):
    """Puts (first line number, lines) into the queue, then None; an
    OSError in place of the chunk where reading failed. A line longer than
    longest bytes is cut there (the reader refuses it as too long), the rest
    skipped unread."""
    try:
        number, first, lines = 0, 1, []
        while True:
            raw = stream.readline(longest + 2)
            if not raw:
                break
            if not raw.endswith(b"\n") and len(raw) == longest + 2:
                rest = raw
                while rest and not rest.endswith(b"\n"):
                    rest = stream.readline(1 << 20)
            number += 1
            lines.append(raw)
            if len(lines) == size:
                into.put((first, lines))
                first, lines = number + 1, []
        if lines:
            into.put((first, lines))
        into.put(None)
    except OSError as error:
        into.put(error)


def whole(low, high):
    def parse(text):
        try:
            value = int(text)
        except ValueError:
            raise argparse.ArgumentTypeError(f"takes a whole number from {low} to {high}, not '{text}'")
        if not low <= value <= high:
            raise argparse.ArgumentTypeError(f"takes a whole number from {low} to {high}, not '{text}'")
        return value
    return parse


def seconds(text):
    try:
        value = float(text)
    except ValueError:
        value = 0.0
    if not value > 0:
        raise argparse.ArgumentTypeError(f"takes a number of seconds above 0, not '{text}'")
    return value


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", help="a file of JSON lines, or - for standard input")
    parser.add_argument("--workers", type=whole(1, 1024), default=4,
                        help="worker processes of a LocalCluster (default 4)")
    parser.add_argument("--scheduler", help="the address of a running scheduler, instead of a LocalCluster")
    parser.add_argument("--scheduler-file", help="a running scheduler's file (dask scheduler --scheduler-file)")
    parser.add_argument("--chunk", type=whole(1, 1000000), default=500, help="lines per task (default 500)")
    parser.add_argument("--in-flight", type=whole(1, 100000),
                        help="chunks on the cluster at once (default 4 per worker thread)")
    parser.add_argument("--top", type=whole(1, 1000), default=0, help="as zapas-solve's --top")
    parser.add_argument("--compare", action="store_true", help="as zapas-solve's --compare")
    parser.add_argument("--breakdown", action="store_true", help="as zapas-solve's --breakdown")
    parser.add_argument("--days", action="store_true", help="as zapas-solve's --days")
    parser.add_argument("--csv", action="store_true", help="as zapas-solve's --csv")
    parser.add_argument("--threads", type=whole(1, 1024), default=1,
                        help="threads per search (default 1: the cluster runs the cases side by side)")
    parser.add_argument("--case-seconds", type=seconds, help="as zapas-solve's --case-seconds")
    parser.add_argument("--separator", choices=(",", "."), help="as zapas-solve's --separator")
    args = parser.parse_args()
    if args.scheduler and args.scheduler_file:
        parser.error("--scheduler and --scheduler-file name the same thing: give one")
    return args


def run(args, client, stream, out):
    """Solves the stream's lines on the client's cluster and writes them in
    order; returns the number of failed cases."""
    from distributed import wait

    options = dict(top=args.top, compare=args.compare, breakdown=args.breakdown, days=args.days, csv=args.csv,
                   threads=args.threads, timeout=args.case_seconds, separator=args.separator)
    import zapas

    if args.in_flight:
        in_flight = args.in_flight
    else:
        in_flight = 4 * max(1, sum(client.nthreads().values()))
    chunks = queue.Queue(maxsize=in_flight)
    threading.Thread(target=read_chunks, args=(stream, args.chunk, zapas.MAX_LINE_BYTES, chunks),
                     daemon=True).start()
    if args.csv:
        out.write(zapas.csv_header(top=args.top, compare=args.compare, breakdown=args.breakdown, days=args.days,
                                   timeout=args.case_seconds) + "\n")
    pending = collections.deque()
    failed = 0
    ended = False
    while pending or not ended:
        while not ended and len(pending) < in_flight:
            try:
                item = chunks.get(timeout=0.05) if pending else chunks.get()
            except queue.Empty:
                break
            if item is None:
                ended = True
            elif isinstance(item, OSError):
                raise item
            else:
                first, lines = item
                pending.append(client.submit(solve_chunk, first, lines, options, pure=False))
        if not pending:
            continue
        # The first chunk in order is awaited; while input may still come,
        # only briefly, so that what is read meanwhile goes out too.
        if ended or len(pending) >= in_flight:
            wait(pending[0])
        while pending and pending[0].done():
            text, bad = pending.popleft().result()
            out.write(text)
            failed += bad
        out.flush()
    return failed


def main():
    args = arguments()
    from dask.distributed import Client, LocalCluster

    cluster = client = None
    try:
        stream = sys.stdin.buffer if args.input == "-" else open(args.input, "rb")
    except OSError as error:
        print(f"zapas-dask: cannot read {args.input}: {error.strerror}", file=sys.stderr)
        return 1
    try:
        if args.scheduler or args.scheduler_file:
            client = Client(args.scheduler, scheduler_file=args.scheduler_file)
        else:
            # The workers start with Ctrl+C ignored: it is this process's
            # to handle (a terminal sends it to them all).
            signal.signal(signal.SIGINT, signal.SIG_IGN)
            try:
                cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
            finally:
                signal.signal(signal.SIGINT, signal.default_int_handler)
            client = Client(cluster)
        workers = len(client.scheduler_info()["workers"])
        print(f"zapas-dask: solving on {client.scheduler.address} with {workers} workers", file=sys.stderr,
              flush=True)
        failed = run(args, client, stream, sys.stdout)
        return 1 if failed else 0
    except KeyboardInterrupt:
        print("zapas-dask: stopped", file=sys.stderr)
        if cluster is not None:
            # A worker in the middle of a search would finish it before it
            # closes: what it solves is dropped anyway.
            for nanny in cluster.workers.values():
                nanny.auto_restart = False
                with contextlib.suppress(Exception):
                    os.kill(nanny.pid, signal.SIGKILL)
        return 130
    except OSError as error:
        print(f"zapas-dask: {error}", file=sys.stderr)
        return 1
    except Exception as error:  # a task that failed on the cluster
        print(f"zapas-dask: {type(error).__name__}: {error}", file=sys.stderr)
        return 1
    finally:
        if client is not None:
            client.close()
        if cluster is not None:
            cluster.close()


if __name__ == "__main__":
    sys.exit(main())
