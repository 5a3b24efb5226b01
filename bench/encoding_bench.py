#!/usr/bin/env python3
"""Searching files of other encodings: the benchmark corpus (CP932) copied
as UTF-8 and as EUC-JP, each searched by pelmor-cli for the same words.

Usage: encoding_bench.py --cli PATH [--corpus OUT_DIR] [--runs N]

The corpus must have been written by gen_corpus.py (bench/run.sh does it).
The copies are written beside it (OUT_DIR/corpus-utf-8, corpus-euc-jp)
once. For every query the hit lines of the three trees must be the same
(path below the tree, line number, line text); then each copy and the
original are timed in turns (A B A B ...), and the table shows the median
wall-clock times and the median of the per-pair ratios.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

QUERIES = [("ASCII word", "throughput", "100000000"),
           ("Japanese, 2 characters", "検索", "100000000"),
           ("Japanese, 5 characters", "形態素解析", "100000000"),
           ("ASCII, ignore case", "unicode", "110000000")]
COPIES = ["utf-8", "euc-jp"]


def make_copy(source, target, encoding):
    if os.path.exists(os.path.join(target, ".complete")):
        return
    for root, dirs, files in os.walk(source):
        dirs.sort()
        out_root = os.path.join(target, os.path.relpath(root, source))
        os.makedirs(out_root, exist_ok=True)
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                text = f.read().decode("cp932")
            with open(os.path.join(out_root, name), "wb") as f:
                f.write(text.encode(encoding))
    open(os.path.join(target, ".complete"), "w").close()


def search(cli, profile, area, word, attrs):
    argv = [cli, "--subdirs", "--no-archives", "--profile", profile, "--encoding", "cp932",
            "--method-attrs", attrs, word, area]
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if done.returncode not in (0, 1):
        sys.exit(f"{' '.join(argv)} failed with {done.returncode}")
    prefix = area.encode() + b"/"
    lines = [line[len(prefix):] if line.startswith(prefix) else line for line in done.stdout.splitlines()]
    return wall, lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    original = os.path.join(args.corpus, "corpus")
    if not os.path.isdir(original):
        sys.exit(f"no corpus in {args.corpus}: run bench/gen_corpus.py first")
    trees = {"cp932": original}
    for encoding in COPIES:
        trees[encoding] = os.path.join(args.corpus, "corpus-" + encoding)
        make_copy(original, trees[encoding], encoding)
    with tempfile.TemporaryDirectory() as profile:
        print(f"{'query':26} {'tree':8} {'lines':>6} {'median s':>9} {'ratio to cp932':>15}")
        for title, word, attrs in QUERIES:
            _, expected = search(args.cli, profile, trees["cp932"], word, attrs)
            for encoding in COPIES:
                _, lines = search(args.cli, profile, trees[encoding], word, attrs)
                if lines != expected:
                    sys.exit(f"{title}: {encoding} gives {len(lines)} lines, cp932 {len(expected)}, or others")
            times = {name: [] for name in trees}
            ratios = {name: [] for name in COPIES}
            for _ in range(args.runs):
                base, _ = search(args.cli, profile, trees["cp932"], word, attrs)
                times["cp932"].append(base)
                for encoding in COPIES:
                    wall, _ = search(args.cli, profile, trees[encoding], word, attrs)
                    times[encoding].append(wall)
                    ratios[encoding].append(wall / base)
            for name in trees:
                ratio = f"{statistics.median(ratios[name]):.2f}" if name in ratios else ""
                print(f"{title:26} {name:8} {len(expected):6} {statistics.median(times[name]):9.3f} {ratio:>15}")


if __name__ == "__main__":
    main()
