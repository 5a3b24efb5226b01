#!/usr/bin/env python3
"""Scaling of the result store: every case runs pelmor-cli at two sizes,
the larger twice the smaller, and shows the time ratio (2.0 is linear).

Usage: store_scale.py --cli PATH [--runs N] [--small] [--cases LIST]

Cases (inputs are written into a temporary folder at run time):
- list: listing the files of one folder without keyword;
- hits: a folder of files that all hit, saved as a tag file as well;
- lines: one file whose every line hits;
- show: --show of a tag file with that many lines under one file (50,000
  and 100,000); show-large: the same with 500,000 and 1,000,000;
- sort: --show --sort name of a tag file with that many files under one path.
"""

CASES = ["list", "hits", "lines", "show", "show-large", "sort"]

import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scale_common import fresh_dir, run_cases  # noqa: E402

WORD = "needle"


def write_files(folder, count, text):
    fresh_dir(folder)
    for i in range(count):
        with open(os.path.join(folder, "f%06d.txt" % i), "wb") as f:
            f.write(text)


def write_hit_file(path, lines):
    with open(path, "wb") as f:
        row = ("some text before the %s and after it\r\n" % WORD).encode()
        f.write(row * lines)


def tag_string(data):
    n = len(data)
    if n < 0xFF:
        return bytes([n]) + data
    if n < 0xFFFE:
        return b"\xff" + struct.pack("<H", n) + data
    return b"\xff\xff\xff" + struct.pack("<I", n) + data


def tag_entry(name, text, open_or_line, rank_or_pos, attributes=0x20, time=1700000000, size=100):
    return (tag_string(name) + struct.pack("<IiII", attributes, time, 0, size) + tag_string(text)
            + struct.pack("<Ii", open_or_line, rank_or_pos))


def write_tag_file(path, files, lines_per_file):
    """A tag file of one path, `files` files and `lines_per_file` lines under each."""
    entries = [tag_entry(b"/bench/", b"", 1, -1, attributes=0x10)]
    for f in range(files):
        entries.append(tag_entry(b"f%07d.txt" % (files - f), b"", 1, -1, size=f))
        for n in range(lines_per_file):
            entries.append(tag_entry(b"", b"some text before the needle and after it", n + 1, n * 40))
    condition = tag_string(WORD.encode()) + tag_string(b"*.*") + tag_string(b"/bench/") + struct.pack("<HHH", 1, 0, 0)
    with open(path, "wb") as out:
        out.write(struct.pack("<H", 170))
        out.write(struct.pack("<IIII", files, 1, files, files * lines_per_file))
        out.write(struct.pack("<I", len(entries)))
        out.write(b"".join(entries))
        out.write(tag_string(b"[KeyWord] needle\r\n"))
        out.write(condition)


def case_list(ctx):
    for small, large in ((5000, 10000), (10000, 20000)):
        results = []
        for n in (ctx.size(small), ctx.size(large)):
            folder = os.path.join(ctx.work, "list%d" % n)
            write_files(folder, n, b"x")
            results.append(ctx.time(["", folder]))
            shutil.rmtree(folder)
        ctx.add("list files, no keyword", small, large, results)


def case_hits(ctx):
    results = []
    for n in (ctx.size(20000), ctx.size(40000)):
        folder = os.path.join(ctx.work, "hits%d" % n)
        write_files(folder, n, ("one %s line\r\n" % WORD).encode())
        results.append(ctx.time(["--save", os.path.join(ctx.work, "hits.tax"), WORD, folder]))
        shutil.rmtree(folder)
    ctx.add("files that all hit (+ --save)", 20000, 40000, results)


def case_lines(ctx):
    results = []
    for n in (ctx.size(500000), ctx.size(1000000)):
        folder = fresh_dir(os.path.join(ctx.work, "lines"))
        write_hit_file(os.path.join(folder, "big.txt"), n)
        results.append(ctx.time([WORD, folder]))
    ctx.add("hit lines in one file", 500000, 1000000, results)


def show_lines(ctx, small, large):
    results = []
    for n in (ctx.size(small), ctx.size(large)):
        tax = os.path.join(ctx.work, "lines.tax")
        write_tag_file(tax, 1, n)
        results.append(ctx.time(["--show", tax]))
    ctx.add("--show, lines under one file", small, large, results)


def case_sort(ctx):
    results = []
    for n in (ctx.size(100000), ctx.size(200000)):
        tax = os.path.join(ctx.work, "files.tax")
        write_tag_file(tax, n, 1)
        results.append(ctx.time(["--show", tax, "--sort", "name"]))
    ctx.add("--show --sort name, files under one path", 100000, 200000, results)


CASE_RUNS = {
    "list": case_list,
    "hits": case_hits,
    "lines": case_lines,
    "show": lambda ctx: show_lines(ctx, 50000, 100000),
    "show-large": lambda ctx: show_lines(ctx, 500000, 1000000),
    "sort": case_sort,
}


def main():
    run_cases(__doc__, CASES, CASE_RUNS, "store", "Result store, two sizes each")


if __name__ == "__main__":
    main()
