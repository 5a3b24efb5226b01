#!/usr/bin/env python3
"""pelmor-cli against rg, row by row: one thread, two cores, all cores,
wildcards, expressions and the peak memory of a stream of many hit lines.

Usage: rg_table.py --cli PATH [--corpus OUT_DIR] [--runs N] [--cores 0,1]
                   [--rows literal,expression,memory] [--base OLD_CLI]

Every row is a group of commands measured in interleaved rounds (bench.py's
measure: one untimed run, then N rounds with the order rotated), and shows
the paired median ratio pelmor/other (wall and CPU) with every command's
line count; a row whose counts differ says MISMATCH. The rows:

1. one thread: pelmor-cli --threads 1 against rg -j1 on every query;
2. one thread against reading the files only (find | xargs cat);
3. two threads against rg -j2, both pinned with taskset to --cores;
4. default threads against rg's default, on every core;
5. the wildcard Deb*an against rg '(?-u)Deb.*an', one thread each;
6. Debian || 検索 against rg -e Debian -e 検索, and Debian && 検索
   against the literal Debian, one thread each;
7. the peak memory (maximum resident set) of pelmor-cli printing every
   line with の (over a million lines), one thread and default threads:
   as plain rows, and in the grep-style view with --color=always, -C 2
   and --count. With --base each of these runs beside the same command
   of another build (an older one), paired.
"""

import argparse
import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench as B  # noqa: E402
import threads_bench as T  # noqa: E402

MAX_LINES = "100000000"  # far above any query's hits: nothing is cut off


class Setup:
    def __init__(self, cli, profile, area, cores):
        self.cli, self.profile, self.area, self.cores = cli, profile, area, cores
        self.rg_env = {k: v for k, v in os.environ.items() if k != "RIPGREP_CONFIG_PATH"}

    def pinned(self, argv):
        return ["taskset", "-c", self.cores] + argv if self.cores else argv

    def pelmor(self, label, keyword, threads, fold=False, expression=False, pin=False, extra=(), cli=None):
        argv = [cli or self.cli, "--subdirs", "--profile", self.profile, "--encoding", "cp932",
                "--max-lines", MAX_LINES, "--method-attrs", B.ATTR_IGNORE_CASE if fold else B.ATTR_EXACT]
        argv += ["--threads", str(threads)] if threads else []
        argv += list(extra)
        argv += ["-e"] if expression else []
        argv += ["--", keyword, self.area]
        return B.Command(label, self.pinned(argv) if pin else argv)

    def rg(self, label, patterns, threads, fold=False, fixed=True, pin=False):
        argv = ["rg", "-n", "-a"] + (["-j%d" % threads] if threads else []) + (["-i"] if fold else [])
        # -F holds for every pattern: only when none needs a byte regex.
        argv += ["-F"] if fixed and all(p.isascii() for p in patterns) else []
        for p in patterns:
            argv += ["-e", p if p.isascii() else B.byte_regex(p)]
        argv.append(self.area)
        return B.Command(label, self.pinned(argv) if pin else argv, self.rg_env)

    def cat(self, label):
        return B.Command(label, ["sh", "-c", 'find "$1" -type f -print0 | xargs -0 cat > /dev/null', "sh",
                                 self.area])


def show(title, results, pairs, expected=None, same_lines=None):
    """same_lines: the tools whose line counts must agree (default: all but the reading)."""
    by = {r.cmd.tool: r for r in results}
    counted = [r.lines() for r in results if r.ok() and (r.cmd.tool in same_lines if same_lines else
                                                          not r.cmd.tool.startswith("read"))]
    same = len(set(map(str, counted))) <= 1 and (expected is None or not counted or counted[0] == expected)
    print("\n%s%s" % (title, "" if same else "  MISMATCH"))
    for r in results:
        status = "" if r.ok() else "  FAILED: %s" % r.failure
        print("  %-34s wall %s  cpu %s  lines %s%s" % (r.cmd.tool, B.fmt_time(r.wall()), B.fmt_time(r.cpu()),
                                                      B.fmt_lines(r), status))
    for a, b in pairs:
        if a in by and b in by:
            print("  %-34s wall %s  cpu %s" % ("%s / %s" % (a, b), B.fmt_ratio(B.paired_ratio(by[a], by[b], "wall")),
                                               B.fmt_ratio(B.paired_ratio(by[a], by[b], "cpu"))))


def queries(m):
    """(title, word, ignore case, expected lines) of the literal queries."""
    e = m["expected_lines"]
    return [("absent", m["absent"], False, e["absent"]),
            ("ASCII", m["words"]["ascii"], False, e["ascii"]),
            ("Japanese 2", m["words"]["jp2"], False, e["jp2"]),
            ("Japanese 5", m["words"]["jp5"], False, e["jp5"]),
            ("ASCII 75k", m["words"]["ascii75"], False, e["ascii75"]),
            ("ignore case", m["words"]["many"], True, e["many"])]


def literal_rows(s, m, runs, scratch):
    for title, word, fold, expected in queries(m):
        res = B.measure([s.rg("rg -j1", [word], 1, fold), s.pelmor("pelmor -j1", word, 1, fold),
                         s.cat("reading only")], runs, scratch)
        show("one thread, %s '%s'" % (title, word), res,
             [("pelmor -j1", "rg -j1"), ("pelmor -j1", "reading only")], expected)
        if s.cores:
            res = B.measure([s.rg("rg -j2 (pinned)", [word], 2, fold, pin=True),
                             s.pelmor("pelmor -j2 (pinned)", word, 2, fold, pin=True)], runs, scratch)
            show("two threads on cores %s, %s '%s'" % (s.cores, title, word), res,
                 [("pelmor -j2 (pinned)", "rg -j2 (pinned)")], expected)
        res = B.measure([s.rg("rg (default)", [word], 0, fold), s.pelmor("pelmor (default)", word, 0, fold)],
                        runs, scratch)
        show("default threads on %d processors, %s '%s'" % (os.cpu_count(), title, word), res,
             [("pelmor (default)", "rg (default)")], expected)


def expression_rows(s, runs, scratch):
    res = B.measure([s.rg("rg -j1 Deb.*an", ["(?-u)Deb.*an"], 1, fixed=False),
                     s.pelmor("pelmor -j1 Deb*an", "Deb*an", 1, expression=True)], runs, scratch)
    show("wildcard, one thread", res, [("pelmor -j1 Deb*an", "rg -j1 Deb.*an")])
    res = B.measure([s.rg("rg -j1 -e Debian -e 検索", ["Debian", "検索"], 1),
                     s.pelmor("pelmor -j1 OR", "Debian || 検索", 1, expression=True),
                     s.pelmor("pelmor -j1 AND", "Debian && 検索", 1, expression=True),
                     s.pelmor("pelmor -j1 Debian", "Debian", 1)], runs, scratch)
    show("OR and AND, one thread (AND lists the lines of both in files holding both)", res,
         [("pelmor -j1 OR", "rg -j1 -e Debian -e 検索"), ("pelmor -j1 AND", "pelmor -j1 Debian")],
         same_lines=("rg -j1 -e Debian -e 検索", "pelmor -j1 OR"))


# The output modes of the memory rows: plain rows, then the grep-style view.
MEMORY_MODES = [("", []), (" --color", ["--color=always"]), (" -C 2", ["-C", "2"]), (" --count", ["--count"])]


def memory_rows(s, runs, scratch, base=None):
    B.run_once = T.run_once  # records each child's peak memory
    for suffix, extra in MEMORY_MODES:
        commands, pairs = [], []
        for threads, name in ((1, "-j1"), (0, "(default)")):
            label = "pelmor %s の%s" % (name, suffix)
            commands.append(s.pelmor(label, "の", threads, extra=extra))
            if base:
                commands.append(s.pelmor("base " + label, "の", threads, extra=extra, cli=base))
                pairs.append((label, "base " + label))
        if not extra:
            commands.append(s.rg("rg -j1 の", ["の"], 1))
            pairs.append(("pelmor -j1 の", "rg -j1 の"))
        res = B.measure(commands, max(1, runs // 2), scratch)
        show("streaming many hit lines%s" % suffix, res, pairs)
        for r in res:
            if r.ok():
                print("  %-34s peak %.1f MB" % (r.cmd.tool, max(o.maxrss_kb for o in r.runs) / 1024))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", required=True)
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cores", default="0,1", help="the two cores of the pinned rows ('' leaves them out)")
    ap.add_argument("--rows", default="literal,expression,memory")
    ap.add_argument("--base", help="another pelmor-cli build, run beside each memory row's commands")
    args = ap.parse_args()
    with open(os.path.join(args.corpus, "manifest.json"), encoding="utf-8") as f:
        m = json.load(f)
    print("Corpus: %d files, %.1f MB; %d rounds; %d processors; load average at start %s" % (
        m["files"], m["bytes"] / 1e6, args.runs, os.cpu_count(), " ".join("%.2f" % x for x in os.getloadavg())))
    with tempfile.TemporaryDirectory(prefix="pelmor-rg-table-") as scratch:
        profile = os.path.join(scratch, "profile")
        os.makedirs(profile)
        s = Setup(os.path.abspath(args.cli), profile, os.path.join(args.corpus, "corpus"), args.cores)
        rows = args.rows.split(",")
        if "literal" in rows:
            literal_rows(s, m, args.runs, scratch)
        if "expression" in rows:
            expression_rows(s, args.runs, scratch)
        if "memory" in rows:
            memory_rows(s, args.runs, scratch, args.base and os.path.abspath(args.base))
    print("\nload average at end: %s" % " ".join("%.2f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main()
