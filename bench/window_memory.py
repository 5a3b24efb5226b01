#!/usr/bin/env python3
"""Peak memory of the desktop program holding many hit lines.

Usage: window_memory.py --gui PATH [--lines N] [--files N] [--runs N]

Writes a temporary tree of FILES CP932 files that hold LINES hit lines in
all (default 144,000 lines in 144 files, each line about 70 bytes with
Japanese text), and a fresh settings folder whose list limit is the
largest the options page takes (1,000,000 lines), so that the run is not
stopped by the limit. Then runs pelmor-gui-bench (the window on the
offscreen platform: a search from the search dialog, every hit line in the
result list) under /usr/bin/time -v, and prints the hit lines listed and
the peak resident memory of each run. The target is a peak below 64 MB.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TARGET_MB = 64
WORD = "needle"


def write_tree(folder, files, lines):
    row = ("検索結果の一行 some text before the %s and after it 日本語\r\n" % WORD).encode("cp932")
    per_file, extra = divmod(lines, files)
    for i in range(files):
        with open(os.path.join(folder, "f%04d.txt" % i), "wb") as f:
            f.write(row * (per_file + (1 if i < extra else 0)))


def one_run(gui, area, profile):
    env = dict(os.environ, PELMOR_HOME=profile, QT_QPA_PLATFORM="offscreen")
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        proc = subprocess.run(["/usr/bin/time", "-v", "-o", report.name, gui, "--area", area, WORD],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              stdin=subprocess.DEVNULL, timeout=600)
        text = report.read()
    if proc.returncode != 0:
        sys.exit("pelmor-gui-bench failed with exit code %d" % proc.returncode)
    peak_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    out = dict(line.partition("=")[::2] for line in proc.stdout.decode("utf-8", "replace").splitlines())
    return int(out.get("lines", "0")), float(out.get("search_seconds", "0")), peak_kb / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gui", required=True)
    parser.add_argument("--lines", type=int, default=144000)
    parser.add_argument("--files", type=int, default=144)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="pelmor-memory-")
    try:
        area = os.path.join(work, "tree")
        os.mkdir(area)
        write_tree(area, args.files, args.lines)
        peaks = []
        for run in range(args.runs):
            profile = os.path.join(work, "profile%d" % run)
            os.mkdir(profile)
            with open(os.path.join(profile, "PELMOR.INI"), "wb") as ini:
                ini.write(b"[FindOption]\r\niMaxLines=1000000\r\nfDefTagAuto=0\r\n")
            listed, seconds, peak = one_run(args.gui, area, profile)
            if listed != args.lines:
                sys.exit("run %d listed %d lines, expected %d" % (run + 1, listed, args.lines))
            peaks.append(peak)
            print("run %d: %d hit lines listed, search %.2f s, peak %.1f MB" % (run + 1, listed, seconds, peak))
        worst = max(peaks)
        print("largest peak %.1f MB: %s (target below %d MB)" % (worst, "met" if worst < TARGET_MB else "NOT MET",
                                                                  TARGET_MB))
        return 0 if worst < TARGET_MB else 1
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
