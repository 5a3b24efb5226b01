#!/usr/bin/env python3
"""Scaling of costs that grew without bound: every case runs pelmor-cli at
two sizes, the larger four times the smaller, and shows the time ratio
(4.0 is linear; more than 5 means the cost grows faster than the input).

Usage: growth_scale.py --cli PATH [--runs N] [--small] [--cases LIST]

Cases (inputs are written into a temporary folder at run time):
- log: a folder of files whose names have no Shift-JIS form, each one a
  line of the search log (10,000 and 40,000 lines);
- growing: one file of 8 MB and 32 MB that a writer keeps appending to
  while it is searched (as fast as it can, up to 1 GB more); the search
  reads the file as it was when it was opened (the writer starts just
  before the search, so what it appends while pelmor-cli starts is
  read). The script also prints how much the writer had appended when
  the search ended, and the hit lines (the appended text holds one in
  about every MB).
"""

CASES = ["log", "growing"]

import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scale_common import fresh_dir, run_cases  # noqa: E402

WORD = "needle"
GROWTH_CAP = 1 << 30
# About 1 MB, with one hit line: the hits tell how much of the appended
# text the search read.
BLOCK = b"text that keeps coming while the file is searched\r\n" * 20000 + b"an appended needle\r\n"


def case_log(ctx):
    results = []
    for n in (ctx.size(10000), ctx.size(40000)):
        folder = fresh_dir(os.path.join(ctx.work, "log"))
        for i in range(n):
            # U+1F600 has no Shift-JIS form: the name gets a log line.
            with open(os.path.join(folder, "\U0001F600%06d.txt" % i), "wb") as f:
                f.write(b"x")
        results.append(ctx.time([WORD, folder, "--type", "*.txt"]))
    ctx.add("log lines for names without a Shift-JIS form", 10000, 40000, results)


class Appender:
    """Appends to `path` as fast as it can (up to GROWTH_CAP bytes) until
    stopped; `appended` counts the bytes. Faster than a search reads, it
    would keep a search that follows the file going up to the cap."""

    def __init__(self, path):
        self.path = path
        self.appended = 0
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run)

    def run(self):
        with open(self.path, "ab") as f:
            while not self.stop.is_set() and self.appended < GROWTH_CAP:
                f.write(BLOCK)
                f.flush()
                self.appended += len(BLOCK)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def time_growing(ctx, megabytes):
    folder = fresh_dir(os.path.join(ctx.work, "growing"))
    path = os.path.join(folder, "grows.txt")
    row = ("a line of the file and now and then a %s\r\n" % WORD).encode()
    rows = megabytes * (1 << 20) // len(row)
    times, appended, hits = [], [], []
    for run in range(ctx.args.runs + 1):
        with open(path, "wb") as f:
            f.write(row * rows)
        with Appender(path) as writer:
            start = time.perf_counter()
            proc = subprocess.run(ctx.cli + [WORD, folder], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
        if proc.returncode not in (0, 1):
            raise RuntimeError("pelmor-cli exited %d: %s" % (proc.returncode, proc.stderr[-400:]))
        if run > 0:
            times.append(elapsed)
            appended.append(writer.appended)
            hits.append(proc.stdout.count(WORD.encode()))
    print("  growing %d MB: %d MB appended while it was searched, %d hit lines (%d before the appending)"
          " (medians)" % (megabytes, statistics.median(appended) >> 20, statistics.median(hits), rows),
          flush=True)
    return statistics.median(times), 0


def case_growing(ctx):
    small, large = max(1, 8 // ctx.scale), max(4, 32 // ctx.scale)
    results = [time_growing(ctx, small), time_growing(ctx, large)]
    ctx.table.add("a file growing while it is searched (MB)", small, results[0], large, results[1])


CASE_RUNS = {"log": case_log, "growing": case_growing}


def main():
    run_cases(__doc__, CASES, CASE_RUNS, "growth", "Costs that grew without bound, two sizes each (4x)")


if __name__ == "__main__":
    main()
