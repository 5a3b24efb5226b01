#!/usr/bin/env python3
"""Time one search from the desktop program's window against pelmor-cli.

Usage: gui_bench.py --gui PATH --cli PATH [--corpus OUT_DIR] [--runs N]

For each query of the corpus manifest (all below 10,000 hit lines) every
round runs pelmor-gui-bench and pelmor-cli with the same options and the
same fresh settings folder, one right after the other, under
/usr/bin/time -v. The ratio per query is the median over rounds of
(window search seconds) / (pelmor-cli wall seconds) of the same round; the
window's figure starts when Zelk! is pressed and ends with the search, so
start-up of the window is not in it (it is in the window's wall time and
peak memory, shown beside). On a busy machine the wall-clock ratio
wanders; the processor-time ratio (the window's processor time from Zelk!
to the end against the whole of pelmor-cli's) is shown beside it. The paint columns show that appending does not
repaint the whole list per hit: the rows painted stay far below
hits x visible rows.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

TARGET_RATIO = 1.15


def timed(argv, env):
    """Runs argv under /usr/bin/time -v; returns (stdout, wall seconds, processor seconds, peak KB, exit code)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        proc = subprocess.run(["/usr/bin/time", "-v", "-o", report.name] + argv, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        text = report.read()
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", text).group(1)
    seconds = 0.0
    for part in wall.split(":"):
        seconds = seconds * 60 + float(part)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    cpu = sum(float(re.search(r"%s time \(seconds\): (\S+)" % kind, text).group(1)) for kind in ("User", "System"))
    return proc.stdout, seconds, cpu, peak, proc.returncode


def fields(output):
    out = {}
    for line in output.decode("utf-8", "replace").splitlines():
        key, sep, value = line.partition("=")
        if sep:
            out[key] = value
    return out


def one_round(args, area, keyword, profile):
    env = dict(os.environ, PELMOR_HOME=profile, QT_QPA_PLATFORM="offscreen")
    gui_out, gui_wall, _, gui_peak, gui_code = timed(
        [args.gui, "--area", area, keyword], env)
    cli_out, cli_wall, cli_cpu, cli_peak, cli_code = timed(
        [args.cli, "--subdirs", "--no-archives", "--profile", profile, "--encoding", "cp932", keyword, area], env)
    g = fields(gui_out)
    if gui_code != 0 or "search_seconds" not in g:
        sys.exit("pelmor-gui-bench failed for %r (exit %d)" % (keyword, gui_code))
    if cli_code not in (0, 1):
        sys.exit("pelmor-cli failed for %r (exit %d)" % (keyword, cli_code))
    cli_lines = cli_out.count(b"\n")  # one line per hit; the summary goes to stderr
    if int(g["lines"]) != cli_lines:
        sys.exit("%r: the window found %s lines, pelmor-cli %d" % (keyword, g["lines"], cli_lines))
    return {
        "gui": float(g["search_seconds"]), "gui_cpu": float(g["search_cpu_seconds"]),
        "gui_wall": gui_wall, "gui_peak": gui_peak,
        "cli": cli_wall, "cli_cpu": cli_cpu, "cli_peak": cli_peak, "lines": int(g["lines"]),
        "paint_events": int(g["paint_events"]), "painted_rows": int(g["painted_rows"]),
        "visible_rows": int(g["visible_rows"]),
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--gui", required=True, help="path of pelmor-gui-bench")
    ap.add_argument("--cli", required=True, help="path of pelmor-cli")
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    manifest = json.load(open(os.path.join(args.corpus, "manifest.json"), encoding="utf-8"))
    area = os.path.join(args.corpus, "corpus")
    queries = [manifest["words"][k] for k in ("ascii", "jp2", "jp5")] + [manifest["absent"]]

    print("| query | hit lines | window search s | pelmor-cli s | ratio (median of pairs) "
          "| processor s window / cli | processor ratio | window wall s | peak KB window / cli "
          "| paint events | rows painted | hits x visible rows |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    worst = 0.0
    for keyword in queries:
        profile = tempfile.mkdtemp(prefix="pelmor-gui-bench-")
        try:
            one_round(args, area, keyword, profile)  # warms the page cache and the settings folder
            rounds = [one_round(args, area, keyword, profile) for _ in range(args.runs)]
        finally:
            shutil.rmtree(profile, ignore_errors=True)
        ratio = statistics.median(r["gui"] / r["cli"] for r in rounds)
        cpu_ratio = statistics.median(r["gui_cpu"] / r["cli_cpu"] for r in rounds)
        worst = max(worst, ratio)
        med = lambda key: statistics.median(r[key] for r in rounds)
        last = rounds[-1]
        print("| %s | %d | %.3f | %.3f | %.3f | %.3f / %.3f | %.3f | %.3f | %d / %d | %d | %d | %d |" % (
            keyword, last["lines"], med("gui"), med("cli"), ratio, med("gui_cpu"), med("cli_cpu"), cpu_ratio,
            med("gui_wall"),
            max(r["gui_peak"] for r in rounds), max(r["cli_peak"] for r in rounds),
            last["paint_events"], last["painted_rows"], last["lines"] * last["visible_rows"]))
    print("\nworst ratio %.3f (target at most %.2f): %s" % (
        worst, TARGET_RATIO, "met" if worst <= TARGET_RATIO else "NOT met"))


if __name__ == "__main__":
    main()
