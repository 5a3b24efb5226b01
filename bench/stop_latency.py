#!/usr/bin/env python3
"""How soon pelmor-cli ends after Ctrl-C, and whether what it printed is a
prefix of the full result.

Usage: stop_latency.py --cli PATH [--corpus OUT_DIR] [--runs N] [--threads 2,0]

For each thread count (0: the default, one per core) the many-hit query
`debian` (ignoring case) is run once to its end, then --runs times
interrupted with SIGINT after 20 ms to 200 ms (its output to a file; a
run that ended before its signal is left out); each row gives the time from
the signal to the process's end (the median and the largest) and whether
every interrupted output is a prefix of the full one, cut at a line. A last
row runs with --max-lines 1000 and gives its wall time and its line count:
the run ends at the limit, its threads with it.
"""

import argparse
import os
import signal
import statistics
import subprocess
import tempfile
import time


def argv(cli, profile, area, threads, max_lines="100000000"):
    return [cli, "--subdirs", "--profile", profile, "--encoding", "cp932", "--max-lines", max_lines,
            "--method-attrs", "110000000"] + (["--threads", str(threads)] if threads else []) + ["--", "debian", area]


def interrupted(command, delay, scratch):
    """(milliseconds from SIGINT to the end, stdout) of one run, None when
    it ended before the signal; the output goes to a file, so that a full
    pipe never holds the run up."""
    path = os.path.join(scratch, "out")
    with open(path, "wb") as out:
        proc = subprocess.Popen(command, stdout=out, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        if proc.poll() is not None:
            return None
        start = time.monotonic()
        proc.send_signal(signal.SIGINT)
        proc.wait()
        ms = (time.monotonic() - start) * 1000
    with open(path, "rb") as f:
        return ms, f.read()


def is_prefix(part, full):
    """Whether `part`, up to its last whole line, begins `full`."""
    cut = part[:part.rfind(b"\n") + 1]
    return full.startswith(cut)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--runs", type=int, default=8)
    ap.add_argument("--threads", default="2,0")
    args = ap.parse_args()
    area = os.path.join(args.corpus, "corpus") + "/"
    print("%d processors; load average at start %s" % (os.cpu_count(), " ".join("%.2f" % x for x in os.getloadavg())))
    with tempfile.TemporaryDirectory(prefix="pelmor-stop-") as scratch:
        profile = os.path.join(scratch, "profile")
        os.makedirs(profile)
        for threads in [int(t) for t in args.threads.split(",")]:
            command = argv(os.path.abspath(args.cli), profile, area, threads)
            full = subprocess.run(command, capture_output=True).stdout
            delays = [0.02 + 0.18 * i / max(1, args.runs - 1) for i in range(args.runs)]
            results = [r for r in (interrupted(command, delay, scratch) for delay in delays) if r is not None]
            if not results:
                print("threads %-2s  every run ended before its signal" % (threads or "default"))
                continue
            ms = [r[0] for r in results]
            prefixes = all(is_prefix(out, full) for _, out in results)
            print("threads %-2s  Ctrl-C to end (%d runs interrupted): median %.1f ms, max %.1f ms; lines printed %d..%d "
                  "of %d; every output a prefix: %s" % (threads or "default", len(ms), statistics.median(ms), max(ms),
                                                 min(r[1].count(b"\n") for r in results),
                                                 max(r[1].count(b"\n") for r in results), full.count(b"\n"),
                                                 "yes" if prefixes else "NO"))
            start = time.monotonic()
            limited = subprocess.run(argv(os.path.abspath(args.cli), profile, area, threads, "1000"),
                                     capture_output=True).stdout
            print("threads %-2s  --max-lines 1000: wall %.1f ms, lines %d, a prefix: %s" % (
                threads or "default", (time.monotonic() - start) * 1000, limited.count(b"\n"),
                "yes" if is_prefix(limited, full) else "NO"))


if __name__ == "__main__":
    main()
