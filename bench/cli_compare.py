#!/usr/bin/env python3
"""Record what pelmor-cli does for a fixed set of searches, to compare builds.

Usage: cli_compare.py CLI OUT_DIR

Writes a small deterministic tree (generated Shift-JIS text files, a few
hand-made files, ZIP/LHA/ARJ archives, one nested) below a temporary
folder of its own (removed after), runs CLI once per scenario with a fresh
copy of a prepared profile folder, and writes for each scenario into
OUT_DIR: stdout, stderr, the exit status, the resulting PELMOR.INI and the
files that --output and --save wrote. Compare two records with `diff -r`:

    bench/cli_compare.py before/pelmor-cli /tmp/before
    bench/cli_compare.py after/pelmor-cli /tmp/after
    diff -r /tmp/before /tmp/after && echo identical

In the records the temporary folder's path reads $ROOT, so the paths
printed are the same in both records (the folder's name has the same
length every time, so widths and tag files compare too).
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_corpus as G  # noqa: E402

# Made when the script starts, removed by main when it ends.
ROOT = tempfile.mkdtemp(prefix="pelmor-cli-compare-")
DATA = os.path.join(ROOT, "data")
CORPUS = os.path.join(DATA, "corpus")
FIXED_TIME = 946_728_000  # 2000-01-01 12:00 UTC
WORDS = ["throughput", "latency", "検索", "形態素解析", "Unicode"]


def sj(text):
    return text.encode("cp932")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def generated_tree():
    rng = random.Random(20261219)
    maker = G.LineMaker(rng, G.Words())
    for i in range(120):
        lines = []
        for _ in range(rng.randint(5, 40)):
            if rng.random() < 0.15:
                word = sj(rng.choice(WORDS))
                lines.append(maker.english(6, word) if word.isascii() else maker.japanese(5, planted=word))
            else:
                lines.append(maker.japanese(rng.randint(3, 8)))
        ext = ["txt", "txt", "ini", "doc"][i % 4]
        write(os.path.join(CORPUS, "d%02d" % (i // 15), "sub%d" % (i % 3), "f%03d.%s" % (i, ext)),
              G.CRLF.join(lines) + G.CRLF)


def fixtures():
    hand = os.path.join(CORPUS, "hand")
    write(os.path.join(hand, "words.txt"), sj(
        "alpha beta gamma\r\nALPHA Beta\r\nalphabet soup\r\nthe word alpha alone\r\n"
        "ｱﾙﾌｧ と アルファ\r\n全角ａｌｐｈａ\r\nal pha split\r\nbeta only\r\n"))
    write(os.path.join(hand, "blocks.txt"), sj(
        "MJK here\r\nMK there\r\nMXK none\r\nfoobar\r\nfoobaz\r\nfoo\r\n表示 ア\r\n"))
    write(os.path.join(hand, "wild.txt"), sj("cat cot cut\r\ncart\r\nc\r\nct\r\n"))
    write(os.path.join(hand, "empty.txt"), b"")
    # Archives: a ZIP, an LHA and an ARJ of the same members, and a ZIP in a ZIP.
    src = os.path.join(ROOT, "pack")
    shutil.rmtree(src, ignore_errors=True)
    write(os.path.join(src, "m1.txt"), sj("archived alpha line\r\n検索 in archive\r\n"))
    write(os.path.join(src, "m2.txt"), sj("nothing here\r\nbeta archived\r\n"))
    for name in ("m1.txt", "m2.txt"):
        os.utime(os.path.join(src, name), (FIXED_TIME, FIXED_TIME))
    arc = os.path.join(CORPUS, "arc")
    os.makedirs(arc, exist_ok=True)
    run = lambda argv: subprocess.run(argv, cwd=src, check=True, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
    run(["zip", "-q", "-X", os.path.join(arc, "a.zip"), "m1.txt", "m2.txt"])
    run(["lha", "aq", os.path.join(arc, "a.lzh"), "m1.txt", "m2.txt"])
    run(["arj", "a", "-y", os.path.join(arc, "a.arj"), "m1.txt", "m2.txt"])
    shutil.copy(os.path.join(arc, "a.zip"), os.path.join(src, "inner.zip"))
    os.utime(os.path.join(src, "inner.zip"), (FIXED_TIME, FIXED_TIME))
    run(["zip", "-q", "-X", os.path.join(arc, "nested.zip"), "inner.zip"])


def stamp_times():
    for top, dirs, files in os.walk(CORPUS):
        for name in files:
            os.utime(os.path.join(top, name), (FIXED_TIME, FIXED_TIME))
    # One recent file for the date conditions.
    recent = os.path.join(CORPUS, "hand", "words.txt")
    os.utime(recent, (FIXED_TIME + 20 * 365 * 86400, FIXED_TIME + 20 * 365 * 86400))


def profile_template():
    tpl = os.path.join(DATA, "profile")
    os.makedirs(tpl, exist_ok=True)
    write(os.path.join(tpl, "METASTR.INI"), sj(
        "[MetaString]\r\ngreek=alpha || beta\r\nboth=alpha && [[greek]]\r\nloop=[[loop]]\r\n"))
    return tpl


C = CORPUS
SCENARIOS = [
    ("plain_ascii", ["throughput", C]),
    ("plain_jp", ["検索", C]),
    ("plain_absent", ["quixotry", C]),
    ("plain_type", ["-t", "*.TXT;*.ini", "latency", C]),
    ("plain_nosub", ["--no-subdirs", "alpha", os.path.join(C, "hand")]),
    ("plain_blank_literal", ["al pha", C]),
    ("expr_and", ["-e", "alpha && beta", C]),
    ("expr_or", ["-e", "throughput || 形態素解析", C]),
    ("expr_not", ["-e", "alpha && !gamma", C]),
    ("expr_paren", ["-e", "(alpha || foo) && !soup", C]),
    ("expr_entry", ["-e", "[[greek]]", C]),
    ("expr_entry_nested", ["-e", "[[both]]", C]),
    ("expr_entry_loop", ["-e", "[[loop]]", C]),
    ("expr_entry_missing", ["-e", "[[nosuch]]", C]),
    ("expr_wild_char", ["-e", "c?t", C]),
    ("expr_wild_string", ["-e", "c*t", C]),
    ("expr_block_optional", ["-e", "M[J]K", C]),
    ("expr_block_alt", ["-e", "foob[ar|az]", C]),
    ("expr_block_exclude", ["-e", "foo[^bar]", C]),
    ("expr_syntax_error", ["-e", "alpha && && beta", C]),
    ("expr_bad_bracket", ["-e", "(alpha", C]),
    ("expr_bad_word", ["-e", "M[JK", C]),
    ("too_long", ["x" * 256, C]),
    ("long_ok", ["x" * 255, C]),
    ("method_case", ["--method-attrs", "110000000", "alpha", C]),
    ("method_width", ["--method-attrs", "101000000", "alpha", C]),
    ("method_word", ["--method-attrs", "100010000", "alpha", C]),
    ("method_spaces", ["--method-attrs", "100001000", "alpha", C]),
    ("method_kana", ["--method-attrs", "100100000", "あるふぁ", C]),
    ("method_short", ["--method-attrs", "1000", "alpha", C]),
    ("method_missing", ["-m", "nosuch", "alpha", C]),
    ("kinds", ["--kinds", "8", "alpha", C]),
    ("date_from", ["--date-from", "10/01/01", "alpha", C]),
    ("date_to", ["--date-to", "10/01/01 09:30", "alpha", C]),
    ("date_bad", ["--date-from", "yesterday", "alpha", C]),
    ("archives", ["--archives", "alpha", os.path.join(C, "arc")]),
    ("archives_expr", ["--archives", "-e", "検索 || beta", os.path.join(C, "arc")]),
    ("archives_off", ["--no-archives", "alpha", os.path.join(C, "arc")]),
    ("list_empty", ["", C]),
    ("list_empty_type", ["", "-t", "*.ini", C]),
    ("area_missing", ["alpha", os.path.join(C, "nosuch")]),
    ("offsets_max", ["--offsets", "--max-lines", "3", "alpha", C]),
    ("read_size", ["--read-size", "1", "-e", "alpha || 検索", C]),
    ("sorted_fold", ["--sort", "name", "--fold", "file", "alpha", C]),
    ("output_file", ["--output", "{out}/result.txt", "-e", "alpha && beta", C]),
    ("save_file", ["--save", "{out}/result.tax", "-e", "alpha || beta", C]),
]
# Runs that build on a tag file saved first (same profile for both steps).
CHAINED = [
    ("narrow", [["--save", "{out}/first.tax", "alpha", C],
                ["--narrow", "{out}/first.tax", "beta"],
                ["--narrow", "{out}/first.tax", "-e", "beta && !gamma", "--save", "{out}/second.tax"]]),
    ("history", [["alpha", C], ["-t", "*.txt", "-e", "beta || gamma", C], ["--no-subdirs", "", C]]),
]


def run_one(cli, profile, out, argv, tag):
    argv = [a.replace("{out}", out) for a in argv]
    work = os.path.join(ROOT, "work")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, LANG="C.UTF-8", TZ="Asia/Tokyo")
    proc = subprocess.run([cli, "--profile", profile, "--work-dir", work, "--threads", "1"] + argv,
                          capture_output=True, env=env, cwd=DATA, timeout=120)
    write(os.path.join(out, tag + ".stdout"), proc.stdout)
    write(os.path.join(out, tag + ".stderr"), proc.stderr)
    write(os.path.join(out, tag + ".status"), b"%d\n" % proc.returncode)


def record(cli, out_dir, name, steps, template):
    out = os.path.join(out_dir, name)
    os.makedirs(out)
    profile = os.path.join(ROOT, "profile")
    shutil.rmtree(profile, ignore_errors=True)
    shutil.copytree(template, profile)
    for i, argv in enumerate(steps):
        run_one(cli, profile, out, argv, "run%d" % i)
    for name in sorted(os.listdir(profile)):
        if name.endswith(".INI") or name.endswith(".ini"):
            shutil.copy(os.path.join(profile, name), os.path.join(out, "profile." + name))


def hide_root(out_dir):
    """Replaces the temporary folder's path by $ROOT in every recorded file."""
    root = ROOT.encode()
    for top, _, files in os.walk(out_dir):
        for name in files:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                data = f.read()
            if root in data:
                with open(path, "wb") as f:
                    f.write(data.replace(root, b"$ROOT"))


def main():
    try:
        record_all()
    finally:
        shutil.rmtree(ROOT, ignore_errors=True)


def record_all():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    cli = os.path.abspath(sys.argv[1])
    out_dir = os.path.abspath(sys.argv[2])
    shutil.rmtree(out_dir, ignore_errors=True)
    generated_tree()
    fixtures()
    stamp_times()
    template = profile_template()
    for name, argv in SCENARIOS:
        record(cli, out_dir, name, [argv], template)
    for name, steps in CHAINED:
        record(cli, out_dir, name, steps, template)
    hide_root(out_dir)
    print("recorded %d scenarios in %s" % (len(SCENARIOS) + len(CHAINED), out_dir))


if __name__ == "__main__":
    main()
