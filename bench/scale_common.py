"""Shared pieces of the scaling benchmarks: timing a command, the table
of two sizes, and the command-line options every scaling script takes."""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def parse_args(description, cases):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--cases", default=",".join(cases),
                        help="comma-separated cases to run (default: all of %s)" % ", ".join(cases))
    parser.add_argument("--cli", required=True, help="the pelmor-cli to time")
    parser.add_argument("--runs", type=int, default=3, help="timed runs per size (median shown)")
    parser.add_argument("--small", action="store_true",
                        help="sizes divided by 10, for a quick check of the script itself")
    args = parser.parse_args()
    args.cases = set(args.cases.split(","))
    unknown = args.cases - set(cases)
    if unknown:
        parser.error("unknown case: " + ", ".join(sorted(unknown)))
    return args


def time_command(argv, runs, env=None, prepare=None, ok_codes=(0, 1)):
    """Median wall-clock seconds of `runs` runs (after one untimed run);
    prepare() runs before each, untimed. Standard output goes to a file."""
    times = []
    with tempfile.TemporaryDirectory(prefix="pelmor-scale-out.") as scratch:
        out_path = os.path.join(scratch, "out")
        for run in range(runs + 1):
            if prepare:
                prepare()
            with open(out_path, "wb") as out:
                start = time.perf_counter()
                proc = subprocess.run(argv, stdout=out, stderr=subprocess.PIPE,
                                      stdin=subprocess.DEVNULL, env=env)
                elapsed = time.perf_counter() - start
            if proc.returncode not in ok_codes:
                tail = proc.stderr.decode("utf-8", "replace")[-400:]
                raise RuntimeError("%s exited %d: %s" % (argv[0], proc.returncode, tail))
            if run > 0:
                times.append(elapsed)
        with open(out_path, "rb") as f:
            lines = sum(block.count(b"\n") for block in iter(lambda: f.read(1 << 20), b""))
    return statistics.median(times), lines


class Table:
    """Rows of one case at two sizes: the time of each and the ratio of
    the larger to the smaller (2.0 is linear for doubled input)."""

    def __init__(self, title):
        self.title = title
        self.rows = []

    def add(self, case, small_size, small, large_size, large):
        ratio = large[0] / small[0] if small[0] > 0 else float("inf")
        growth = large_size / small_size
        self.rows.append((case, small_size, small, large_size, large, ratio, growth))
        print("  %-44s %9d: %7.3f s  %9d: %7.3f s  x%.2f (input x%.1f)"
              % (case, small_size, small[0], large_size, large[0], ratio, growth), flush=True)

    def show(self):
        print()
        print("## " + self.title)
        print()
        print("| case | size | time | size | time | time ratio | input ratio |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for case, s1, t1, s2, t2, ratio, growth in self.rows:
            print("| %s | %d | %.3f s | %d | %.3f s | %.2f | %.1f |" % (case, s1, t1[0], s2, t2[0], ratio, growth))


def fresh_dir(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


class Context:
    """What every case of a pelmor-cli scaling script needs: the work
    folder, the sizes (a tenth with --small), the timing."""

    def __init__(self, args, work, table):
        self.args = args
        self.work = work
        self.table = table
        self.scale = 10 if args.small else 1
        profile = fresh_dir(os.path.join(work, "profile"))
        self.cli = [args.cli, "--profile", profile, "--no-archives", "--max-lines", "100000000"]

    def size(self, n):
        return n // self.scale

    def time(self, argv):
        return time_command(self.cli + argv, self.args.runs)

    def add(self, case, small, large, results):
        self.table.add(case, self.size(small), results[0], self.size(large), results[1])


def run_cases(doc, cases, case_runs, name, title):
    """The main program of a scaling script: the options (parse_args, with
    the first line of `doc`), the chosen cases of `cases` run through
    `case_runs` in a temporary folder, then the table."""
    args = parse_args(doc.splitlines()[0], cases)
    work = tempfile.mkdtemp(prefix="pelmor-%s-scale." % name)
    table = Table(title)
    try:
        ctx = Context(args, work, table)
        for case in cases:
            if case in args.cases:
                case_runs[case](ctx)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    table.show()
