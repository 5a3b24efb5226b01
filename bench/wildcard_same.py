#!/usr/bin/env python3
"""Wildcard keywords on the corpus with two builds: the same hits?

Usage: wildcard_same.py --cli NEW --base OLD [--corpus OUT_DIR] [--threads N]
                        [--keywords LIST] [--methods LIST]

Runs every keyword of the table with every method attribute string, with
both pelmor-cli builds, printing the hit lines in colour (the marks show
each line's hit spans) and again as offsets, and compares what the two
print byte for byte, the summary included. Prints one row per search with
its line count and "same" or "DIFFERENT"; the exit status is 1 when any
row differs. The corpus is the generator's (bench/gen_corpus.py).
"""

import argparse
import os
import subprocess
import sys
import tempfile

KEYWORDS = ["Deb*an", "*an", "D*b*n", "検*索", "Deb?an", "D?b*an", "*Deb*an*", "ソ*ト", "表*示", "ア*ン",
            "キー*ド", "so*are", "ｷｰ*ﾄﾞ", "設*定", "で*す", "\\\\*n"]
# Text type, ignore case, width, kana, word search, spaces, tabs, line breaks, non-breaking.
METHODS = ["100000000", "110000000", "101000000", "100100000", "100010000", "111100000", "100000010",
           "100001100", "111111111"]


def run(cli, profile, keyword, method, area, threads, extra):
    argv = [cli, "--subdirs", "--profile", profile, "--encoding", "cp932", "--max-lines", "100000000",
            "--method-attrs", method, "--threads", str(threads), "-e"] + extra + ["--", keyword, area]
    done = subprocess.run(argv, capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--base", required=True)
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--threads", type=int, default=2)
    ap.add_argument("--keywords", default=",".join(KEYWORDS))
    ap.add_argument("--methods", default=",".join(METHODS))
    args = ap.parse_args()
    area = os.path.join(args.corpus, "corpus")
    differing = 0
    with tempfile.TemporaryDirectory() as profile:
        for keyword in args.keywords.split(","):
            for method in args.methods.split(","):
                outputs = []
                for cli in (args.cli, args.base):
                    outputs.append([run(cli, profile, keyword, method, area, args.threads, extra)
                                    for extra in (["--color=always"], ["--offsets"])])
                same = outputs[0] == outputs[1]
                differing += 0 if same else 1
                lines = outputs[0][1][1].count(b"\n")
                print("%-12s %s  lines %8d  %s" % (keyword, method, lines, "same" if same else "DIFFERENT"),
                      flush=True)
    print("%d search(es) differ" % differing)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
