#!/usr/bin/env python3
"""Time kana folding: pelmor-cli with the katakana-variants flag off and on.

Usage: kana_bench.py --cli PATH [--corpus OUT_DIR] [--runs N]

For each word the default method (Japanese text, ignore case, 110000000)
and the same with kana folding (110100000) are run in interleaved rounds
(bench.py's rounds) on the benchmark corpus; the table gives both medians,
the paired ratio on/off and the hit lines of each (kana folding may find
more: a katakana word written in hiragana).
"""

import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench as B  # noqa: E402

WORDS = ["ゾウリムシ", "データ", "ファイル", "ネットワーク", "検索"]  # the first is absent
ATTR_OFF = "110000000"
ATTR_ON = "110100000"
MAX_LINES = "10000000"


def pelmor(cli, profile, word, attrs, area):
    argv = [cli, "--subdirs", "--profile", profile, "--encoding", "cp932", "--threads", "1",
            "--max-lines", MAX_LINES, "--method-attrs", attrs, word, area]
    return B.Command("kana " + ("on" if attrs == ATTR_ON else "off"), argv)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--corpus", default="/tmp/pelmor-bench-corpus")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    area = os.path.join(args.corpus, "corpus")
    with tempfile.TemporaryDirectory() as scratch, tempfile.TemporaryDirectory() as profile:
        print("Kana folding, one thread, %d rounds; load average at start %s" %
              (args.runs, " ".join("%.2f" % x for x in os.getloadavg())))
        print("%-14s %10s %10s %8s %12s %12s" % ("word", "off s", "on s", "on/off", "lines off", "lines on"))
        for word in WORDS:
            off, on = B.measure([pelmor(args.cli, profile, word, ATTR_OFF, area),
                                 pelmor(args.cli, profile, word, ATTR_ON, area)], args.runs, scratch)
            ratio = B.paired_ratio(on, off, "wall")
            print("%-14s %10s %10s %8s %12s %12s" % (word, B.fmt_time(off.wall()), B.fmt_time(on.wall()),
                                                     B.fmt_ratio(ratio), B.fmt_lines(off), B.fmt_lines(on)))


if __name__ == "__main__":
    main()
