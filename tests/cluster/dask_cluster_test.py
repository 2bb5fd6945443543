#!/usr/bin/python3
"""The README's Dask cluster recipe on this machine: a scheduler and three
worker processes started apart from the batch (as on a real cluster, on
127.0.0.1 only), scripts/zapas-dask.py fed mixed kiosks (limits, records,
cases no plan meets, unnamed and blank lines) through a pipe, and one worker
killed while the cluster holds tasks. The output must be zapas-solve's for
the same input, byte for byte, with its exit status.

With --ctrl-c it runs the script on a LocalCluster instead, with a case
whose search takes years among the lines, and sends Ctrl+C to the whole
process group as a terminal does: the script must end with status 130 and
leave no process behind.

Usage: dask_cluster_test.py SOURCE_DIR ZAPAS_SOLVE PYTHON_MODULE_DIR [KIOSKS | --ctrl-c]
Exits 77 when Dask is not installed. Every process it starts is ended
before it returns, and a guard ends the whole test after 240 s."""

import contextlib
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

CHUNK = 100


def start(command, env, **kwargs):
    return subprocess.Popen(command, env=env, start_new_session=True, **kwargs)


def end(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def alive_in_session(session):
    """The processes of the session that have not ended (zombies have)."""
    alive = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session and fields[0] != "Z":
            alive.append(int(pid))
    return alive


def ctrl_c(source, env):
    """Ctrl+C ends the script and its LocalCluster's workers, even one in
    the middle of a search of years (the fault: they ran on)."""
    quick = '{"name":"quick","purchase":[0.5,0.7,1],"sale":[1,1.2,2],"handback":[0.2,0.3,0.4],' \
            '"shares":[[0,0.4,0],[0.6,0,0.1],[0.3,0.5,0]],"levels":[0,10,20],"frequencies":[[1,2,1],[1,2,1],[1,2,1]]}'
    years = quick.replace('"quick"', '"years"').replace('"levels":[0,10,20]', '"levels":[0,150000,300000]')
    with tempfile.TemporaryDirectory() as work:
        lines = os.path.join(work, "lines.jsonl")
        with open(lines, "w") as f:
            f.write(quick + "\n" + years + "\n")
        batch = start([sys.executable, os.path.join(source, "scripts", "zapas-dask.py"), lines, "--workers", "2",
                       "--chunk", "1", "--case-seconds", "3600"], env, stdout=subprocess.PIPE,
                      stderr=subprocess.DEVNULL)
        try:
            # The quick case's line comes out: the workers are at work, the
            # other one on the case of years.
            assert batch.stdout.readline().startswith(b'{"case":"quick"')
            os.killpg(batch.pid, signal.SIGINT)
            # A generous guard against a hang, not a measure of speed.
            status = batch.wait(timeout=60)
        finally:
            if batch.poll() is None:
                os.killpg(batch.pid, signal.SIGKILL)
                batch.wait()
        assert status == 130, f"exit status {status} after Ctrl+C"
        # The workers end with it; their ends may take the system a moment.
        for _ in range(200):
            left = alive_in_session(batch.pid)
            if not left:
                break
            time.sleep(0.05)
        assert not left, f"processes left after Ctrl+C: {left}"
        with contextlib.suppress(ProcessLookupError):
            os.killpg(batch.pid, signal.SIGKILL)
    print("dask ctrl+c: the script and its workers ended, exit status 130")
    return 0


def main():
    source, solve, module = sys.argv[1:4]
    try:
        from distributed import Client
    except ImportError:
        print("SKIPPED: Dask (package python3-distributed) is not installed")
        return 77

    env = dict(os.environ, PYTHONPATH=module + os.pathsep + os.environ.get("PYTHONPATH", ""))
    if sys.argv[4:5] == ["--ctrl-c"]:
        return ctrl_c(source, env)
    kiosks = int(sys.argv[4]) if len(sys.argv) > 4 else 6000
    processes = []
    guard = threading.Timer(240, lambda: [os.killpg(p.pid, signal.SIGKILL) for p in processes if p.poll() is None])
    guard.daemon = True
    guard.start()
    with tempfile.TemporaryDirectory() as work:
        kiosk_file = os.path.join(work, "mixed.jsonl")
        with open(kiosk_file, "wb") as f:
            subprocess.run([sys.executable, os.path.join(source, "scripts", "make-kiosks.py"), str(kiosks), "--mixed"],
                           stdout=f, check=True)
        with open(kiosk_file, "rb") as f:
            lines = f.read().splitlines(keepends=True)
        with open(kiosk_file, "rb") as f:
            single = subprocess.run([solve, "--jobs", "4"], stdin=f, capture_output=True)
        assert single.returncode == 1, "the mixed kiosks hold cases no plan meets: zapas-solve exits 1"
        assert b'"error"' in single.stdout and b'"limits"' in single.stdout

        scheduler_file = os.path.join(work, "scheduler.json")
        client = None
        try:
            processes.append(start([sys.executable, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
                                    "--port", "0", "--no-dashboard", "--scheduler-file", scheduler_file], env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            workers = []
            for i in range(3):
                workers.append(start([sys.executable, "-m", "distributed.cli.dask_worker", "--scheduler-file",
                                      scheduler_file, "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny",
                                      "--no-dashboard", "--name", f"worker-{i}"], env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                processes.append(workers[-1])
            while not os.path.exists(scheduler_file):  # the guard bounds the wait
                time.sleep(0.05)
            client = Client(scheduler_file=scheduler_file)
            client.wait_for_workers(3, timeout=120)
            addresses = {info["name"]: address for address, info in client.scheduler_info()["workers"].items()}

            errors = open(os.path.join(work, "errors.txt"), "w+b")
            batch = start([sys.executable, os.path.join(source, "scripts", "zapas-dask.py"), "-", "--scheduler-file",
                           scheduler_file, "--chunk", str(CHUNK), "--in-flight", "6"], env,
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors)
            processes.append(batch)
            out = []
            arrived = threading.Condition()

            def read():
                for line in batch.stdout:
                    with arrived:
                        out.append(line)
                        arrived.notify()
                with arrived:
                    out.append(None)
                    arrived.notify()

            reader = threading.Thread(target=read, daemon=True)
            reader.start()
            # The first third goes in and comes out before the rest is sent:
            # the batch streams.
            first = len(lines) // 3 // CHUNK * CHUNK
            batch.stdin.write(b"".join(lines[:first]))
            batch.stdin.flush()
            wanted = sum(1 for line in lines[:first] if line.strip())
            with arrived:
                arrived.wait_for(lambda: len(out) >= wanted or None in out)  # the guard bounds the wait
                early = list(out[:wanted])
            assert b"".join(early) == b"".join(single.stdout.splitlines(keepends=True)[:wanted]), \
                "the first lines come out, in order, while the input is still open"
            # The rest goes in a chunk at a time until a worker holds tasks;
            # that worker is killed (any one, if none was seen holding one).
            victim = None
            at = first
            while at < len(lines):
                batch.stdin.write(b"".join(lines[at:at + CHUNK]))
                batch.stdin.flush()
                at += CHUNK
                if victim is None:
                    busy = [w for w, keys in client.processing().items() if keys]
                    if busy:
                        victim = busy[0]
                        name = next(n for n, a in addresses.items() if a == victim)
                        os.kill(workers[int(name.split("-")[1])].pid, signal.SIGKILL)
                        print(f"killed {name}, which held tasks")
            if victim is None:
                os.kill(workers[0].pid, signal.SIGKILL)
                print("killed worker-0 (no worker was seen holding tasks)")
            batch.stdin.close()
            batch.wait()
            reader.join()
            errors.seek(0)
            errors = errors.read().decode()
            got = b"".join(out[:-1])
            if got != single.stdout:
                mine, theirs = got.splitlines(), single.stdout.splitlines()
                n = next((i for i, (a, b) in enumerate(zip(mine, theirs)) if a != b), min(len(mine), len(theirs)))
                print(f"line {n + 1} differs:\n  zapas-dask:  {mine[n][:300] if n < len(mine) else b'(none)'}\n"
                      f"  zapas-solve: {theirs[n][:300] if n < len(theirs) else b'(none)'}\n{errors}",
                      file=sys.stderr)
                return 1
            assert batch.returncode == single.returncode, (batch.returncode, errors)
            print(f"dask cluster: {len(single.stdout.splitlines())} lines alike, exit status {batch.returncode}")
            return 0
        finally:
            if client is not None:
                client.close()
            for p in reversed(processes):
                end(p)
            guard.cancel()


if __name__ == "__main__":
    sys.exit(main())
