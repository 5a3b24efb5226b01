#!/usr/bin/env python3
"""Time pelmor-cli against GNU grep and ripgrep on the generated corpus.

Usage: bench.py --cli PATH [--corpus OUT_DIR] [--runs N]

Every query group is run once untimed (warm cache), then N rounds in which
each command of the group runs once, in an order rotated per round, so
that the commands of a group share the machine's noise. The table shows
median wall-clock and CPU times and the median of the per-round ratios.
The number of output lines of every command is checked against the count
the generator planted (manifest.json).
"""

import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unicodedata

ENC = "cp932"
ATTR_EXACT = "100000000"       # Japanese text, nothing ignored
ATTR_IGNORE_CASE = "110000000"  # Japanese text, ignore case


class Command:
    def __init__(self, tool, argv, env=None, ok_codes=(0, 1)):
        self.tool = tool
        self.argv = argv
        self.env = env
        self.ok_codes = ok_codes


class Outcome:
    def __init__(self, wall, cpu, lines, code, err):
        self.wall, self.cpu, self.lines, self.code, self.err = wall, cpu, lines, code, err


def run_once(cmd, scratch):
    out_path = os.path.join(scratch, "out")
    err_path = os.path.join(scratch, "err")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        start = time.perf_counter()
        code = subprocess.call(cmd.argv, stdout=out, stderr=err, stdin=subprocess.DEVNULL, env=cmd.env)
        wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    with open(out_path, "rb") as f:
        lines = sum(block.count(b"\n") for block in iter(lambda: f.read(1 << 20), b""))
    with open(err_path, "rb") as f:
        f.seek(0, os.SEEK_END)
        f.seek(max(0, f.tell() - 600))
        err_tail = f.read().decode("utf-8", "replace").strip()
    return Outcome(wall, cpu, lines, code, err_tail)


class Result:
    def __init__(self, cmd):
        self.cmd = cmd
        self.runs = []
        self.failure = None

    def add(self, outcome):
        if outcome.code not in self.cmd.ok_codes:
            self.failure = "exit code %d: %s" % (outcome.code, outcome.err or "(no message)")
        self.runs.append(outcome)

    def wall(self):
        return statistics.median(o.wall for o in self.runs) if self.ok() else None

    def cpu(self):
        return statistics.median(o.cpu for o in self.runs) if self.ok() else None

    def lines(self):
        counts = sorted({o.lines for o in self.runs})
        return counts[0] if len(counts) == 1 else counts

    def ok(self):
        return self.failure is None and bool(self.runs)


def measure(commands, runs, scratch):
    """Warm-up run, then interleaved rounds. A failing command is dropped at once."""
    results = [Result(c) for c in commands]
    live = []
    for r in results:
        r.add(run_once(r.cmd, scratch))
        if r.ok():
            r.runs.clear()
            live.append(r)
    for round_no in range(runs):
        shift = round_no % len(live) if live else 0
        for r in live[shift:] + live[:shift]:
            if r.failure is None:
                r.add(run_once(r.cmd, scratch))
    return results


def paired_ratio(a, b, attr):
    """Median over rounds of a/b, pairing the runs of the same round."""
    if not (a and b and a.ok() and b.ok()):
        return None
    pairs = [getattr(x, attr) / getattr(y, attr)
             for x, y in zip(a.runs, b.runs) if getattr(y, attr) > 0]
    return statistics.median(pairs) if pairs else None


def byte_regex(word):
    """ripgrep refuses non-UTF-8 literals, so CP932 bytes go in as a byte regex."""
    return "(?-u)" + "".join("\\x%02x" % b for b in word.encode(ENC))


class Tools:
    def __init__(self, cli, profile, area):
        self.cli = cli
        self.profile = profile
        self.area = area
        self.grep_env = dict(os.environ, LC_ALL="C")
        self.rg_env = {k: v for k, v in os.environ.items() if k != "RIPGREP_CONFIG_PATH"}
        self.have_rg = shutil.which("rg") is not None
        self.pelmor_problem = None

    def grep(self, words, fold=False, label="grep"):
        argv = ["grep", "-rn", "-F"] + (["-i"] if fold else [])
        for w in words:
            argv += ["-e", w.encode(ENC)]
        return Command(label, argv + [self.area], self.grep_env)

    def rg(self, words, fold=False, label="rg"):
        if not self.have_rg:
            return None
        argv = ["rg", "-n", "-a", "-j1"] + (["-i"] if fold else [])
        if all(w.isascii() for w in words):
            argv.append("-F")
            for w in words:
                argv += ["-e", w]
        else:
            for w in words:
                argv += ["-e", byte_regex(w)]
        return Command(label, argv + [self.area], self.rg_env)

    def pelmor(self, keyword, attrs, expr=False, label="pelmor"):
        if self.pelmor_problem:
            return None
        argv = [self.cli] + (["-e"] if expr else []) + [
            "--subdirs", "--profile", self.profile, "--encoding", "cp932",
            "--method-attrs", attrs, keyword, self.area]
        return Command(label, argv)


def smoke_test_pelmor(tools, scratch):
    """A tiny search whose answer is known; returns None or why pelmor-cli cannot be measured."""
    if not tools.cli:
        return "no pelmor-cli given (its build failed)"
    if not os.access(tools.cli, os.X_OK):
        return "pelmor-cli not found at %s" % tools.cli
    area = os.path.join(scratch, "smoke")
    os.makedirs(os.path.join(area, "sub"), exist_ok=True)
    with open(os.path.join(area, "sub", "a.txt"), "wb") as f:
        f.write("一行目 throughput\r\n二行目 検索\r\n三行目 throughput 検索\r\n".encode(ENC))
    with open(os.path.join(area, "b.txt"), "wb") as f:
        f.write("nothing here\r\n".encode(ENC))
    checks = [("throughput", False, 2), ("検索", False, 2), ("throughput && 検索", True, 3)]
    for keyword, expr, want in checks:
        argv = [tools.cli] + (["-e"] if expr else []) + [
            "--subdirs", "--profile", tools.profile, "--encoding", "cp932",
            "--method-attrs", ATTR_EXACT, keyword, area]
        try:
            o = run_once(Command("pelmor", argv), scratch)
        except OSError as e:
            return "pelmor-cli cannot be started: %s" % e
        if o.code not in (0, 1):
            return "pelmor-cli %r exited with %d: %s" % (keyword, o.code, o.err or "(no message)")
        if o.lines != want:
            return "pelmor-cli %r printed %d lines, expected %d" % (keyword, o.lines, want)
    return None


def pad(text, width):
    """Left-justify by terminal columns: full-width characters take two."""
    cols = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)
    return text + " " * max(0, width - cols)


def fmt_time(t):
    return "%8.3f" % t if t is not None else "     n/a"


def fmt_ratio(x):
    return "%7.2fx" % x if x is not None else "     n/a"


def fmt_lines(r):
    if r is None:
        return "-"
    if not r.ok():
        return "FAILED"
    return str(r.lines())


def check_mark(results, expected):
    got = [r.lines() for r in results if r is not None and r.ok()]
    if expected is None or not got:
        return ""
    return "ok" if all(g == expected for g in got) else "MISMATCH"


def print_table(rows, metric):
    print()
    print("%s (median of rounds, seconds; ratios are medians of per-round pairs)" % metric)
    head = "%-34s %8s %8s %8s %9s %9s" % ("query", "grep", "rg", "pelmor", "pel/grep", "pel/rg")
    print(head)
    print("-" * len(head))
    attr = "wall" if metric.startswith("wall") else "cpu"
    for title, g, r, p in rows:
        val = lambda x: getattr(x, attr)() if x is not None and x.ok() else None  # noqa: E731
        print("%s %s %s %s %s %s" % (
            pad(title, 34), fmt_time(val(g)), fmt_time(val(r)), fmt_time(val(p)),
            fmt_ratio(paired_ratio(p, g, attr)), fmt_ratio(paired_ratio(p, r, attr))))


def literal_queries(m):
    w = m["words"]
    e = m["expected_lines"]
    return [
        ("ASCII word '%s'" % w["ascii"], w["ascii"], False, e["ascii"]),
        ("absent word '%s'" % m["absent"], m["absent"], False, e["absent"]),
        ("Japanese 2 chars '%s'" % w["jp2"], w["jp2"], False, e["jp2"]),
        ("Japanese 5 chars '%s'" % w["jp5"], w["jp5"], False, e["jp5"]),
        ("ignore case '%s'" % w["ci"], w["ci"], True, e["ci"]),
    ]


def run_literal(tools, m, runs, scratch):
    rows, counts = [], []
    for title, word, fold, expected in literal_queries(m):
        attrs = ATTR_IGNORE_CASE if fold else ATTR_EXACT
        cmds = [tools.grep([word], fold), tools.rg([word], fold), tools.pelmor(word, attrs)]
        res = measure([c for c in cmds if c], runs, scratch)
        by_tool = {r.cmd.tool: r for r in res}
        g, r, p = by_tool.get("grep"), by_tool.get("rg"), by_tool.get("pelmor")
        rows.append((title, g, r, p))
        counts.append((title, expected, g, r, p, check_mark([g, r, p], expected)))
        print("  measured: %s" % title, file=sys.stderr)
    return rows, counts


def run_expression(tools, m, runs, scratch):
    a, b = m["expr"]["a"], m["expr"]["b"]
    expr_text = "%s && %s" % (a, b)
    cmds = [
        tools.pelmor(a, ATTR_EXACT, label="pelmor '%s'" % a),
        tools.pelmor(a, ATTR_EXACT, expr=True, label="pelmor -e '%s'" % a),
        tools.pelmor(expr_text, ATTR_EXACT, expr=True, label="pelmor -e '%s'" % expr_text),
        tools.grep([a, b], label="grep -e '%s' -e '%s'" % (a, b)),
        tools.rg([a, b], label="rg -e '%s' -e '%s'" % (a, b)),
    ]
    expected = {
        "pelmor '%s'" % a: m["expected_lines"]["ascii"],
        "pelmor -e '%s'" % a: m["expected_lines"]["ascii"],
        "pelmor -e '%s'" % expr_text: m["expr"]["lines"],
        "grep -e '%s' -e '%s'" % (a, b): m["expr"]["lines_with_either"],
        "rg -e '%s' -e '%s'" % (a, b): m["expr"]["lines_with_either"],
    }
    res = measure([c for c in cmds if c], runs, scratch)
    print("  measured: expression mode", file=sys.stderr)
    return res, expected


def print_expression(res, expected, m):
    print()
    print("Expression mode: files holding both keywords, listing the lines of either "
          "(%d files, %d lines expected)" % (m["expr"]["files_with_both"], m["expr"]["lines"]))
    print("grep/rg -e A -e B list every line with either word (not the same question; shown for scale).")
    head = "%-44s %8s %8s %8s %9s" % ("command", "wall", "cpu", "lines", "expected")
    print(head)
    print("-" * len(head))
    base = next((r for r in res if r.cmd.tool.startswith("pelmor '")), None)
    bad = False
    for r in res:
        exp = expected.get(r.cmd.tool)
        mark = "" if exp is None or not r.ok() else ("ok" if r.lines() == exp else "MISMATCH")
        bad = bad or mark == "MISMATCH"
        print("%s %s %s %8s %9s %s" % (pad(r.cmd.tool, 44), fmt_time(r.wall()), fmt_time(r.cpu()),
                                          fmt_lines(r), exp if exp is not None else "-", mark))
        if r.failure:
            print("    %s failed: %s" % (r.cmd.tool, r.failure))
    if base is not None:
        for r in res:
            if r is not base and r.cmd.tool.startswith("pelmor"):
                wall, cpu = paired_ratio(r, base, "wall"), paired_ratio(r, base, "cpu")
                if wall is not None:
                    print("  %s / %s: %s wall, %s CPU" % (r.cmd.tool, base.cmd.tool,
                                                         fmt_ratio(wall).strip(), fmt_ratio(cpu).strip()))
    return bad


def print_counts(counts):
    print()
    print("Hit lines (each tool prints one line per matching line)")
    head = "%-34s %9s %8s %8s %8s  %s" % ("query", "expected", "grep", "rg", "pelmor", "check")
    print(head)
    print("-" * len(head))
    for title, expected, g, r, p, mark in counts:
        print("%s %9d %8s %8s %8s  %s" % (pad(title, 34), expected, fmt_lines(g), fmt_lines(r), fmt_lines(p), mark))
    for title, _, g, r, p, _ in counts:
        for res in (g, r, p):
            if res is not None and res.failure:
                print("  %s on %s failed: %s" % (res.cmd.tool, title, res.failure))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", help="path of pelmor-cli")
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()

    with open(os.path.join(args.corpus, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    area = os.path.join(args.corpus, "corpus")
    with tempfile.TemporaryDirectory(prefix="pelmor-bench-") as scratch:
        profile = os.path.join(scratch, "profile")
        os.makedirs(profile)
        tools = Tools(os.path.abspath(args.cli) if args.cli else None, profile, area)
        tools.pelmor_problem = smoke_test_pelmor(tools, scratch)

        print("Corpus: %s: %d files in %d folders, %.1f MB, %d lines (seed %d)" % (
            area, manifest["files"], manifest["directories"], manifest["bytes"] / 1e6,
            manifest["lines"], manifest["seed"]))
        print("Runs: 1 warm-up + %d timed rounds per query, commands interleaved; load average at start %s"
              % (args.runs, " ".join("%.2f" % x for x in os.getloadavg())))
        if not tools.have_rg:
            print("ripgrep (rg) is not installed: its column stays empty.")
        if tools.pelmor_problem:
            print("PELMOR-CLI NOT MEASURED: %s" % tools.pelmor_problem)

        rows, counts = run_literal(tools, manifest, args.runs, scratch)
        expr_res, expr_expected = run_expression(tools, manifest, args.runs, scratch)

    print_table(rows, "wall-clock time")
    print_table(rows, "CPU time (user + system)")
    print_counts(counts)
    expr_bad = print_expression(expr_res, expr_expected, manifest)
    print()
    print("load average at end: %s" % " ".join("%.2f" % x for x in os.getloadavg()))
    mismatch = expr_bad or any(c[-1] == "MISMATCH" for c in counts)
    return 1 if mismatch else 0


if __name__ == "__main__":
    sys.exit(main())
