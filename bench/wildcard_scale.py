#!/usr/bin/env python3
"""Scaling of wildcard keywords: every case runs pelmor-cli on one file at
two sizes, the larger four times the smaller (both held in one read block,
--read-size 500), and shows the time ratio (4.0 is linear; more than 5
means the cost grows faster than the input).

Usage: wildcard_scale.py --cli PATH [--runs N] [--small] [--cases LIST]

Cases (inputs are written into a temporary folder at run time; all use the
method 111111111, so line breaks, spaces and tabs are ignored):
- stars: `ab㈱*b*b*b*` over text dense with b, ㈱, blanks and line
  breaks and never an "ab㈱": every b is a candidate whose search runs back
  to the start of the block;
- tail: `debian*package` over English lines where "debian" is frequent
  and "package" rare;
- blanks: `a*b` over long runs of spaces and line feeds between b's and
  never an a: the ignored bytes the comparison skips at every candidate;
- fuzz: `a?b*ab*?` over seeded random bytes of a small alphabet (the
  keyword's bytes, ignored bytes, line breaks, a double-byte character).
"""

CASES = ["stars", "tail", "blanks", "fuzz"]

import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scale_common import fresh_dir, run_cases  # noqa: E402

METHOD = "111111111"
SMALL, LARGE = 120_000, 480_000


def pieces_text(pieces, size, seed):
    rng = random.Random(seed)
    out = bytearray()
    while len(out) < size:
        out += rng.choice(pieces)
    return bytes(out[:size])


def make_stars(size):
    return pieces_text([b"b", b"b ", "㈱".encode("cp932"), b"\r\n", b"a", b"ba", b"\t"], size, 1)


def make_tail(size):
    words = [b"debian", b"the", b"archive", b"mirror", b"stable", b"release", b"notes"]
    rng = random.Random(2)
    out = bytearray()
    while len(out) < size:
        line = b" ".join(rng.choice(words) for _ in range(12))
        if rng.random() < 0.01:
            line += b" package"
        out += line + b"\r\n"
    return bytes(out[:size])


def make_blanks(size):
    return pieces_text([b" " * 200, b"\n" * 100, b"b", b"\r\n" * 50, b"\t" * 30, b"b"], size, 3)


def make_fuzz(size):
    return pieces_text([b"a", b"b", b"ab", b" ", b"\n", b"\r\n", b"\t", "表".encode("cp932"), b"x"], size, 4)


KEYWORDS = {
    "stars": ("ab㈱*b*b*b*", make_stars),
    "tail": ("debian*package", make_tail),
    "blanks": ("a*b", make_blanks),
    "fuzz": ("a?b*ab*?", make_fuzz),
}


def case_runner(name):
    keyword, make = KEYWORDS[name]

    def run(ctx):
        results = []
        for size in (ctx.size(SMALL), ctx.size(LARGE)):
            folder = fresh_dir(os.path.join(ctx.work, name))
            with open(os.path.join(folder, "text.txt"), "wb") as f:
                f.write(make(size))
            results.append(ctx.time(["--expr", "--threads", "1", "--read-size", "500", "--method-attrs", METHOD,
                                     keyword, folder]))
        ctx.add("%s: %s" % (name, keyword), SMALL, LARGE, results)

    return run


CASE_RUNS = {name: case_runner(name) for name in CASES}


def main():
    run_cases(__doc__, CASES, CASE_RUNS, "wildcard", "Wildcard keywords, two sizes each (4x)")


if __name__ == "__main__":
    main()
