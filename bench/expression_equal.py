#!/usr/bin/env python3
"""Two pelmor-cli builds on a table of expressions: the same output?

Usage: expression_equal.py --old PATH --new PATH [--corpus OUT_DIR] [--threads 1,4]

Runs both programs on the benchmark corpus for every row of the table
below (boolean operators, nested groups, named entries, optional,
alternative and exclusion blocks, wildcards, every folding of the search
method, line breaks ignored, word search) with --color=always, so that the
hit spans are compared with the lines, and says for each row whether the
two outputs are the same byte for byte, with the line count and both
wall times. A change of the expression scanner must leave every row SAME.
Exits 1 when a row differs.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

# The search method attribute strings: text type, ignore case, width, kana,
# word search, spaces, tabs, line breaks, non-breaking.
EXACT = "100000000"
CASE = "110000000"
WIDTH = "101000000"
KANA = "100100000"
WORD = "100010000"
LINES = "100000010"
ALL = "111101110"

ROWS = [
    # (title, keyword, attributes)
    ("OR of two", "Debian || 検索", EXACT),
    ("OR of three", "Debian || 検索 || latency", EXACT),
    ("AND", "Debian && 検索", EXACT),
    ("AND, rare pair", "throughput && 形態素解析", EXACT),
    ("exclusive or", "throughput % 形態素解析", EXACT),
    ("AND NOT", "Debian && !検索", EXACT),
    ("NOT alone", "!latency", EXACT),
    ("nested groups", "(Debian || 検索) && !(throughput || (latency && unicode))", EXACT),
    ("named entries", "[[words]] && [[speed]]", EXACT),
    ("optional block", "Deb[i]an || 検[索]結果", EXACT),
    ("alternative block", "De[b|v]ian || 検[索|査]", EXACT),
    ("exclusion block", "Debian[^\\x20] || 検索[^の]", EXACT),
    ("keyword alternatives", "latency|throughput && 検索", EXACT),
    ("wildcard inside", "Deb*an || 検索", EXACT),
    ("any character inside", "th?oughput && 検索", EXACT),
    ("ignore case", "debian || UNICODE", CASE),
    ("ignore case AND", "DEBIAN && 検索", CASE),
    ("width folding", "Ｄｅｂｉａｎ || ｹﾝｻｸ || 検索", WIDTH),
    ("kana folding", "でーた || ファイル", KANA),
    ("word search", "debian || latency", WORD),
    ("line breaks ignored", "Debian || 検\\n索", LINES),
    ("everything folded", "debian || でーた", ALL),
]

ENTRIES = {"words": "Debian || 検索", "speed": "latency || throughput"}


def write_profile(folder):
    with open(os.path.join(folder, "METASTR.INI"), "wb") as f:
        f.write(b"[MetaString]\r\n")
        for name, content in ENTRIES.items():
            f.write(("%s=%s\r\n" % (name, content)).encode("cp932"))


def run(cli, profile, keyword, attrs, threads, area):
    argv = [cli, "--subdirs", "--profile", profile, "--encoding", "cp932", "--color=always",
            "--max-lines", "100000000", "--method-attrs", attrs, "--threads", str(threads), "-e", "--",
            keyword, area]
    start = time.monotonic()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    return done.returncode, done.stdout, time.monotonic() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--old", required=True)
    ap.add_argument("--new", required=True)
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--threads", default="1,4")
    args = ap.parse_args()
    area = os.path.join(args.corpus, "corpus")
    differ = 0
    with tempfile.TemporaryDirectory(prefix="pelmor-expr-equal-") as scratch:
        profiles = {}
        for side in ("old", "new"):
            profiles[side] = os.path.join(scratch, side)
            os.makedirs(profiles[side])
            write_profile(profiles[side])
        for threads in args.threads.split(","):
            print("\n--threads %s" % threads)
            for title, keyword, attrs in ROWS:
                rc_old, out_old, t_old = run(args.old, profiles["old"], keyword, attrs, threads, area)
                rc_new, out_new, t_new = run(args.new, profiles["new"], keyword, attrs, threads, area)
                same = rc_old == rc_new and out_old == out_new
                differ += not same
                print("  %-22s %-44s %s lines %7d  exit %d  old %.2f s  new %.2f s" % (
                    title, keyword, "SAME     " if same else "DIFFERENT", out_new.count(b"\n"), rc_new, t_old,
                    t_new))
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
