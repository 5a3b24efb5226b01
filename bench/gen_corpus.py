#!/usr/bin/env python3
"""Write the deterministic Shift-JIS (CP932) benchmark corpus.

Usage: gen_corpus.py [OUT_DIR] [--seed N] [--force]

OUT_DIR (default /tmp/pelmor-bench-corpus) receives:
  corpus/        the tree of text files that the benchmark searches
  manifest.json  the query words and the exact number of lines each hits
  STAMP          written last; generation is skipped when it matches

The same seed and the same generator give the same bytes. Lines end in
CR LF. Query words are planted at known rates into lines built from the
vocabulary, and the vocabulary lines are checked to hold none of them, so
the manifest's line counts are exact.
"""

import argparse
import hashlib
import json
import math
import os
import random
import shutil
import sys
import time

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vocabulary as V  # noqa: E402

GENERATOR_VERSION = 2
DEFAULT_OUT = "/tmp/pelmor-bench-corpus"
DEFAULT_SEED = 20261215
FILE_COUNT = 37690
DIR_COUNT = 1400
MAX_DEPTH = 4
TARGET_BYTES = 285_000_000
MIN_BYTES = 260 * 1024 * 1024
MIN_FILE = 1_500
MAX_FILE = 400_000
POOL_LINES = 120_000

ENC = "cp932"
CRLF = b"\r\n"

# Planted words: name -> (text, target number of hit lines, kind of line).
PLANTED = {
    "ascii": ("throughput", 2600, "en"),
    "jp2": ("検索", 3400, "jp"),
    "jp5": ("形態素解析", 2400, "jp"),
    "ci": ("unicode", 2200, "en"),
    # Many hits: one line in 25, written in several cases, searched ignoring case.
    "many": ("debian", 143800, "en"),
    # An ASCII word with tens of thousands of hits, searched as written.
    "ascii75": ("latency", 79500, "en"),
}
# The words searched without regard to case, and the forms they are planted in.
CASE_VARIANTS = {
    "ci": ["unicode", "Unicode", "UNICODE", "UniCode"],
    "many": ["debian", "Debian", "DEBIAN"],
}
ABSENT_WORD = "quixotry"


def enc(words):
    return [w.encode(ENC) for w in words]


class Words:
    """The vocabulary encoded once as CP932 bytes."""

    def __init__(self):
        self.kanji = enc(V.KANJI_WORDS)
        self.hira = enc(V.HIRAGANA_WORDS)
        self.particles = enc(V.PARTICLES)
        self.endings = enc(V.VERB_ENDINGS)
        self.kata = enc(V.KATAKANA_WORDS)
        self.half = enc(V.HALFWIDTH_KATAKANA_WORDS)
        self.english = enc(V.ENGLISH_WORDS)
        self.punct = enc(V.PUNCTUATION)
        self.fw_digits = enc(list(V.FULLWIDTH_DIGITS))
        self.comma = "、".encode(ENC)
        self.fw_space = "\u3000".encode(ENC)
        self.period = "。".encode(ENC)


class LineMaker:
    """Builds single lines (without line end) from the vocabulary."""

    def __init__(self, rng, words):
        self.r = rng
        self.w = words

    def noun(self, english_share):
        r, w = self.r, self.w
        x = r.random()
        if x < english_share:
            return r.choice(w.english)
        x = r.random()
        if x < 0.55:
            return r.choice(w.kanji)
        if x < 0.85:
            return r.choice(w.kata)
        if x < 0.95:
            return r.choice(w.half)
        return r.choice(w.hira)

    def japanese(self, chunks, english_share=0.05, planted=None):
        r, w = self.r, self.w
        slot = r.randrange(chunks) if planted is not None else -1
        parts = []
        if r.random() < 0.1:
            parts.append(w.fw_space)
        for i in range(chunks):
            parts.append(planted if i == slot else self.noun(english_share))
            parts.append(r.choice(w.particles))
            if r.random() < 0.15:
                parts.append(w.comma)
        parts.append(r.choice(w.endings))
        return b"".join(parts)

    def english(self, count, planted=None):
        r = self.r
        words = [r.choice(self.w.english) for _ in range(count)]
        if planted is not None:
            words.insert(r.randrange(count + 1), planted)
        line = b" ".join(words)
        return line[:1].upper() + line[1:] + b"."

    def number(self):
        r = self.r
        if r.random() < 0.3:
            return b"".join(r.choice(self.w.fw_digits) for _ in range(r.randint(1, 4)))
        return str(r.randint(0, 99999)).encode()

    def table_row(self):
        r = self.r
        sep = b"\t" if r.random() < 0.5 else b","
        cells = [self.number() if r.random() < 0.4 else self.noun(0.3)
                 for _ in range(r.randint(3, 9))]
        return sep.join(cells)

    def heading(self):
        r = self.r
        left, right = r.choice([("■", ""), ("【", "】"), ("＜", "＞"), ("# ", ""), ("第", "章")])
        body = b"".join(self.noun(0.1) for _ in range(r.randint(1, 3)))
        return left.encode(ENC) + body + right.encode(ENC)

    def rule(self):
        return self.r.choice(["-" * 40, "＝" * 30, "=" * 72, "*" * 20, "─" * 36]).encode(ENC)

    def long_line(self):
        return b"".join(self.japanese(self.r.randint(6, 14), 0.1)
                        for _ in range(self.r.randint(2, 4)))

    def any_line(self):
        x = self.r.random()
        if x < 0.45:
            return self.japanese(self.r.randint(2, 12))
        if x < 0.60:
            return self.english(self.r.randint(4, 18))
        if x < 0.75:
            return self.japanese(self.r.randint(3, 10), english_share=0.35)
        if x < 0.82:
            return self.table_row()
        if x < 0.86:
            return self.heading()
        if x < 0.88:
            return self.rule()
        if x < 0.95:
            return b""
        return self.long_line()

    def planted_line(self, text, kind):
        r = self.r
        if kind == "en" and r.random() < 0.6:
            return self.english(r.randint(4, 18), planted=text)
        if kind == "en":
            return self.japanese(r.randint(3, 10), english_share=0.35, planted=text)
        if r.random() < 0.15:
            return self.japanese(r.randint(6, 14), 0.1) + self.japanese(r.randint(4, 10), planted=text)
        return self.japanese(r.randint(2, 12), planted=text)


def query_bytes():
    """Every planted or absent word as bytes, with the case-folding flag."""
    items = [(t.encode(ENC), name in CASE_VARIANTS) for name, (t, _, _) in PLANTED.items()]
    items.append((ABSENT_WORD.encode(ENC), False))
    return items


def line_hits(line, word, fold):
    return word in (line.lower() if fold else line)


def check_pool(pool):
    """The vocabulary lines must not contain any query word, or counts would be off."""
    joined = b"\n".join(pool)
    lowered = joined.lower()
    for word, fold in query_bytes():
        if word.lower() in lowered if fold else word in joined:
            raise SystemExit("vocabulary produces query word %r; fix vocabulary.py" % word)


def make_dirs(rng):
    """Relative directory paths (UTF-8 strings), parents before children."""
    dirs = [("", 0)]
    used = set()
    while len(dirs) < DIR_COUNT + 1:
        parent, depth = rng.choice(dirs)
        if depth >= MAX_DEPTH or (depth > 0 and rng.random() < 0.25):
            continue
        name = "%s_%02d" % (rng.choice(V.FOLDER_WORDS), rng.randint(0, 99))
        path = name if not parent else parent + "/" + name
        if path in used:
            continue
        used.add(path)
        dirs.append((path, depth + 1))
    return [d for d, _ in dirs]


def file_sizes(rng):
    """Log-normal sizes, clamped and scaled so that they sum to about the target."""
    raw = [rng.lognormvariate(0.0, 1.2) for _ in range(FILE_COUNT)]
    scale = TARGET_BYTES / sum(raw)
    for _ in range(8):
        sizes = [min(MAX_FILE, max(MIN_FILE, int(x * scale))) for x in raw]
        scale *= TARGET_BYTES / sum(sizes)
    return sizes


def plan_files(rng, dirs, sizes, avg_line):
    files = []
    for i, size in enumerate(sizes):
        folder = rng.choice(dirs)
        ext = rng.choice(V.EXTENSIONS)
        name = "%s_%05d.%s" % (rng.choice(V.FILE_STEMS), i, ext)
        rel = name if not folder else folder + "/" + name
        files.append((rel, max(1, round(size / avg_line))))
    return files


def plant_positions(rng, line_count, rate):
    """Stochastically rounded count of distinct line positions for one word."""
    expected = line_count * rate
    k = min(line_count, int(expected + rng.random()))
    return rng.sample(range(line_count), k) if k else []


def build_file(rng, maker, pool, lines, rates, counts):
    """One file's bytes; counts gets the hit lines of every query word."""
    body = rng.choices(pool, k=lines)
    planted = {}
    for name, (text, _, kind) in PLANTED.items():
        for pos in plant_positions(rng, lines, rates[name]):
            planted.setdefault(pos, []).append(name)
    for pos in sorted(planted):
        names = planted[pos]
        line = b""
        for name in names:
            text, _, kind = PLANTED[name]
            if name in CASE_VARIANTS:
                text = rng.choice(CASE_VARIANTS[name])
            piece = maker.planted_line(text.encode(ENC), kind)
            line = piece if not line else line + b" " + piece
        body[pos] = line
    file_hits = {}
    for pos in planted:
        for (word, fold), key in zip(query_bytes(), list(PLANTED) + ["absent"]):
            if line_hits(body[pos], word, fold):
                file_hits[key] = file_hits.get(key, 0) + 1
    a_or_b = sum(1 for pos in planted
                 if line_hits(body[pos], b"throughput", False)
                 or line_hits(body[pos], "形態素解析".encode(ENC), False))
    counts["either"] += a_or_b
    if file_hits.get("ascii") and file_hits.get("jp5"):
        counts["expr"] += a_or_b
        counts["expr_files"] += 1
    for key, n in file_hits.items():
        counts[key] += n
    data = CRLF.join(body)
    if rng.random() < 0.8:
        data += CRLF
    return data


def stamp_text(seed):
    with open(os.path.abspath(__file__), "rb") as f:
        own = hashlib.sha256(f.read())
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "vocabulary.py"), "rb") as f:
        own.update(f.read())
    return json.dumps({"generator": GENERATOR_VERSION, "seed": seed,
                       "source_sha256": own.hexdigest()}, sort_keys=True) + "\n"


def prepare_out(out):
    """Clear a previous corpus of ours; refuse to touch a folder that holds anything else."""
    ours = {"corpus", "corpus.partial", "manifest.json", "STAMP"}
    if os.path.isdir(out):
        foreign = [n for n in os.listdir(out) if n not in ours]
        if foreign:
            raise SystemExit("%s holds files this generator did not write (%s); choose another folder"
                             % (out, ", ".join(sorted(foreign)[:5])))
        for name in ours:
            path = os.path.join(out, name)
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.remove(path)
    os.makedirs(out, exist_ok=True)


def generate(out, seed):
    started = time.time()
    rng = random.Random(seed)
    words = Words()
    maker = LineMaker(rng, words)
    pool = [maker.any_line() for _ in range(POOL_LINES)]
    check_pool(pool)
    avg_line = sum(len(p) + 2 for p in pool) / len(pool)
    dirs = make_dirs(rng)
    files = plan_files(rng, dirs, file_sizes(rng), avg_line)
    total_lines = sum(n for _, n in files)
    rates = {name: target / total_lines for name, (_, target, _) in PLANTED.items()}

    partial = os.path.join(out, "corpus.partial")
    for d in dirs:
        os.makedirs(os.path.join(partial, d), exist_ok=True)
    counts = dict.fromkeys(list(PLANTED) + ["absent", "expr", "expr_files", "either"], 0)
    total_bytes = 0
    for rel, lines in files:
        data = build_file(rng, maker, pool, lines, rates, counts)
        with open(os.path.join(partial, rel), "wb") as f:
            f.write(data)
        total_bytes += len(data)
    if total_bytes < MIN_BYTES:
        raise SystemExit("corpus came out at %d bytes, below %d" % (total_bytes, MIN_BYTES))
    os.rename(partial, os.path.join(out, "corpus"))

    manifest = {
        "seed": seed, "files": len(files), "directories": len(dirs) - 1,
        "bytes": total_bytes, "lines": total_lines,
        "words": {name: text for name, (text, _, _) in PLANTED.items()},
        "absent": ABSENT_WORD,
        "case_variants": CASE_VARIANTS,
        "expected_lines": {k: counts[k] for k in list(PLANTED) + ["absent"]},
        "expr": {"a": PLANTED["ascii"][0], "b": PLANTED["jp5"][0],
                 "files_with_both": counts["expr_files"], "lines": counts["expr"],
                 "lines_with_either": counts["either"]},
    }
    with open(os.path.join(out, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
    print("generated %d files in %d folders, %.1f MB, %d lines, in %.0f s"
          % (len(files), len(dirs) - 1, total_bytes / 1e6, total_lines, time.time() - started))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out", nargs="?", default=DEFAULT_OUT)
    ap.add_argument("--seed", type=int, default=DEFAULT_SEED)
    ap.add_argument("--force", action="store_true", help="regenerate even if the stamp matches")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    stamp_path = os.path.join(out, "STAMP")
    stamp = stamp_text(args.seed)
    if not args.force and os.path.isfile(stamp_path):
        with open(stamp_path) as f:
            if f.read() == stamp:
                print("corpus in %s is up to date" % out)
                return
    prepare_out(out)
    generate(out, args.seed)
    with open(stamp_path, "w") as f:
        f.write(stamp)


if __name__ == "__main__":
    main()
