#!/usr/bin/env python3
"""Time pelmor-cli with one and with the default number of threads against rg.

Usage: threads_bench.py --cli PATH [--corpus OUT_DIR] [--runs N]

Three groups, each measured in one run with its commands interleaved per
round (bench.py's rounds), so that the paired ratios share the machine's
noise:

1. many hits: `debian` ignoring case (about 144,000 lines), pelmor-cli
   --threads 1 against `rg -a -n -j1 -i -F`; the peak memory (maximum
   resident set) of pelmor-cli is shown too;
2. default threads: the absent word, an ASCII word with about 75,000 hits
   and a two-character Japanese word, pelmor-cli with its default threads
   against `rg -a -n -F` with its own default, and against pelmor-cli
   --threads 1.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench as B  # noqa: E402

MAX_LINES = "10000000"  # far above any query's hits: nothing is cut off


class Outcome(B.Outcome):
    def __init__(self, wall, cpu, lines, code, err, maxrss_kb):
        super().__init__(wall, cpu, lines, code, err)
        self.maxrss_kb = maxrss_kb


def run_once(cmd, scratch):
    """bench.run_once, with this child's own peak memory (wait4)."""
    out_path = os.path.join(scratch, "out")
    err_path = os.path.join(scratch, "err")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd.argv, stdout=out, stderr=err, stdin=subprocess.DEVNULL, env=cmd.env)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
    with open(out_path, "rb") as f:
        lines = sum(block.count(b"\n") for block in iter(lambda: f.read(1 << 20), b""))
    with open(err_path, "rb") as f:
        err_tail = f.read()[-600:].decode("utf-8", "replace").strip()
    return Outcome(wall, usage.ru_utime + usage.ru_stime, lines, proc.returncode, err_tail, usage.ru_maxrss)


def rg(word, fold, threads_one, area, env):
    argv = ["rg", "-n", "-a"] + (["-j1"] if threads_one else []) + (["-i"] if fold else [])
    argv += ["-F", "-e", word] if word.isascii() else ["-e", B.byte_regex(word)]
    return B.Command("rg" + (" -j1" if threads_one else ""), argv + [area], env)


def pelmor(cli, profile, word, fold, threads, area):
    argv = [cli, "--subdirs", "--profile", profile, "--encoding", "cp932", "--max-lines", MAX_LINES,
            "--method-attrs", B.ATTR_IGNORE_CASE if fold else B.ATTR_EXACT]
    if threads is not None:
        argv += ["--threads", str(threads)]
    return B.Command("pelmor" + (" --threads %d" % threads if threads else " (default threads)"),
                     argv + [word, area])


def row(title, results, expected, pairs):
    by = {r.cmd.tool: r for r in results}
    print("\n%s (expected %d lines)" % (title, expected))
    for r in results:
        mark = "ok" if r.ok() and r.lines() == expected else ("FAILED: %s" % r.failure if r.failure else "MISMATCH")
        rss = statistics.median(o.maxrss_kb for o in r.runs) / 1024 if r.runs else 0
        print("  %-28s wall %s  cpu %s  peak %6.1f MB  lines %s %s" % (
            r.cmd.tool, B.fmt_time(r.wall()), B.fmt_time(r.cpu()), rss, B.fmt_lines(r), mark))
    for a, b in pairs:
        if a in by and b in by:
            print("  %-28s wall %s  cpu %s" % (
                "%s / %s" % (a, b), B.fmt_ratio(B.paired_ratio(by[a], by[b], "wall")),
                B.fmt_ratio(B.paired_ratio(by[a], by[b], "cpu"))))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    B.run_once = run_once  # bench.measure then records peak memory too

    with open(os.path.join(args.corpus, "manifest.json"), encoding="utf-8") as f:
        m = json.load(f)
    area = os.path.join(args.corpus, "corpus")
    cli = os.path.abspath(args.cli)
    rg_env = {k: v for k, v in os.environ.items() if k != "RIPGREP_CONFIG_PATH"}
    print("Corpus: %d files, %.1f MB; %d rounds; %d processors; load average at start %s" % (
        m["files"], m["bytes"] / 1e6, args.runs, os.cpu_count(),
        " ".join("%.2f" % x for x in os.getloadavg())))
    with tempfile.TemporaryDirectory(prefix="pelmor-threads-") as scratch:
        profile = os.path.join(scratch, "profile")
        os.makedirs(profile)
        many = m["words"]["many"]
        res = B.measure([rg(many, True, True, area, rg_env), pelmor(cli, profile, many, True, 1, area)],
                        args.runs, scratch)
        row("many hits '%s', ignore case, one thread" % many, res, m["expected_lines"]["many"],
            [("pelmor --threads 1", "rg -j1")])
        for title, word in (("absent word", m["absent"]), ("ASCII word", m["words"]["ascii75"]),
                            ("Japanese 2 chars", m["words"]["jp2"])):
            key = "absent" if word == m["absent"] else ("ascii75" if word.isascii() else "jp2")
            res = B.measure([rg(word, False, False, area, rg_env),
                             pelmor(cli, profile, word, False, None, area),
                             pelmor(cli, profile, word, False, 1, area)], args.runs, scratch)
            row("%s '%s', default threads" % (title, word), res, m["expected_lines"][key],
                [("pelmor (default threads)", "rg"), ("pelmor (default threads)", "pelmor --threads 1"),
                 ("pelmor --threads 1", "rg")])
    print("\nload average at end: %s" % " ".join("%.2f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main()
