#!/usr/bin/env python3
"""Archives with many members, timed against the same files unpacked.

    archive_bench.py --cli PELMOR_CLI [--sizes 5000,10000] [--runs 3]
                     [--types zip,lzh,arj,7z,7z-solid] [--scratch DIR]
                     [--count-opens]

For each size N the script writes N small Shift-JIS (CP932) text files
(0.3 to 3 KB, 100 to a folder) into a scratch folder, packs the whole tree
with the real archivers (zip -q -r, lha a, arj a -r, 7zz a -ms=off and,
for a solid 7z archive, 7zz a -ms=on) into one archive per type, and
times pelmor-cli searching

  - the unpacked tree, and
  - a folder holding only the archive (its members extracted to a private
    work folder and searched, the work area left empty after reading),

with the same flags. Every size and type is run once untimed, then --runs
times; the table gives the median wall-clock and CPU (user + system of the
child) seconds, the ratio archive/unpacked and the cost per member (flat
from one size to the next when the time grows linearly with the members).
With --count-opens one more untimed search of each archive runs under
strace, and the table adds how often the archive file was opened (the same
at every size when no member makes the archive be opened again). The
files are made at run time; nothing is written into the repository.
"""

import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_corpus as G  # noqa: E402

KEYWORD = "throughput"
PER_FOLDER = 100
PACK = {
    "zip": lambda archive, names: ["zip", "-q", "-r", archive, "."],
    "lzh": lambda archive, names: ["lha", "aq", archive] + names,
    "arj": lambda archive, names: ["arj", "a", "-r", "-y", archive, "*"],
    "7z": lambda archive, names: ["7zz", "a", "-bd", "-y", "-ms=off", archive] + top_folders(names),
    "7z-solid": lambda archive, names: ["7zz", "a", "-bd", "-y", "-ms=on", archive] + top_folders(names),
}
EXTENSION = {"7z-solid": "7z"}


def top_folders(names):
    return sorted({name.split("/")[0] for name in names})


def write_tree(root, count, seed):
    rng = random.Random(seed)
    maker = G.LineMaker(rng, G.Words())
    names = []
    for i in range(count):
        name = "d%03d/f%05d.txt" % (i // PER_FOLDER, i)
        lines = []
        size = rng.randint(300, 3000)
        planted = KEYWORD.encode() if i % 20 == 7 else None
        while sum(len(line) + 2 for line in lines) < size:
            if planted is not None and rng.random() < 0.3:
                lines.append(maker.english(8, planted))
                planted = None
            else:
                lines.append(maker.japanese(rng.randint(3, 9)))
        if planted is not None:
            lines.append(maker.english(8, planted))
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(G.CRLF.join(lines) + G.CRLF)
        names.append(name)
    return names


def pack(kind, src, archive, names):
    subprocess.run(PACK[kind](archive, names), cwd=src, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def search(cli, area, profile, work, out, extra, wrapper=()):
    cmd = list(wrapper) + [cli, "--subdirs", "--archives", "--profile", profile, "--encoding", "cp932",
           "-t", "*.txt", "--work-dir", work] + extra + [KEYWORD, area]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    with open(out, "wb") as f:
        done = subprocess.run(cmd, stdout=f, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if done.returncode not in (0, 1):
        raise RuntimeError("pelmor-cli failed (%d): %s" % (done.returncode, done.stderr[-400:]))
    with open(out, "rb") as f:
        lines = sum(1 for _ in f)
    if os.listdir(work):
        raise RuntimeError("extraction folders left in " + work)
    return wall, cpu, lines


def measure(cli, area, scratch, runs, extra=()):
    extra = list(extra)
    profile = os.path.join(scratch, "profile")
    work = os.path.join(scratch, "work")
    os.makedirs(profile, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    out = os.path.join(scratch, "out.txt")
    _, _, lines = search(cli, area, profile, work, out, extra)  # warm the page cache
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu, again = search(cli, area, profile, work, out, extra)
        if again != lines:
            raise RuntimeError("hit lines changed between runs: %d, %d" % (lines, again))
        walls.append(wall)
        cpus.append(cpu)
    return statistics.median(walls), statistics.median(cpus), lines


def archive_opens(cli, area, archive, scratch):
    """How often one search of `area` opens `archive` (counted with strace)."""
    trace = os.path.join(scratch, "opens.trace")
    profile = os.path.join(scratch, "profile")
    work = os.path.join(scratch, "work")
    out = os.path.join(scratch, "out.txt")
    search(cli, area, profile, work, out, [], ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace])
    with open(trace, encoding="utf-8", errors="replace") as f:
        return sum(1 for line in f if '"%s"' % archive in line and "= -1" not in line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--sizes", default="5000,10000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--types", default="zip,lzh,arj,7z,7z-solid")
    parser.add_argument("--scratch", default=None)
    parser.add_argument("--count-opens", action="store_true")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    kinds = [k for k in args.types.split(",") if k]
    scratch = tempfile.mkdtemp(prefix="pelmor-archive-bench-", dir=args.scratch)
    rows = []
    opens = {}
    try:
        for size in sizes:
            tree = os.path.join(scratch, "tree%d" % size)
            names = write_tree(tree, size, seed=size)
            base = measure(os.path.abspath(args.cli), tree, scratch, args.runs)
            # Members are extracted on the search thread alone, so the
            # unpacked search on one thread is shown as well.
            single = measure(os.path.abspath(args.cli), tree, scratch, args.runs, ["--threads", "1"])
            rows.append((size, "unpacked", base, base, single))
            rows.append((size, "unpacked, 1 thread", single, base, single))
            for kind in kinds:
                area = os.path.join(scratch, "%s%d" % (kind, size))
                os.makedirs(area)
                archive = os.path.join(area, "many." + EXTENSION.get(kind, kind))
                pack(kind, tree, archive, names)
                result = measure(os.path.abspath(args.cli), area, scratch, args.runs)
                if args.count_opens:
                    opens[(size, kind)] = archive_opens(os.path.abspath(args.cli), area, archive, scratch)
                if result[2] != base[2]:
                    raise RuntimeError("%s of %d members: %d hit lines, unpacked %d"
                                       % (kind, size, result[2], base[2]))
                rows.append((size, kind, result, base, single))
                shutil.rmtree(area)
            shutil.rmtree(tree)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    opens_head = " archive opens |" if args.count_opens else ""
    print("| members | searched | wall s | CPU s | wall / unpacked | CPU / unpacked "
          "| wall / unpacked 1 thread | us per member (wall) | hit lines |" + opens_head)
    print("|---|---|---|---|---|---|---|---|---|" + ("---|" if args.count_opens else ""))
    for size, kind, (wall, cpu, lines), (bwall, bcpu, _), (swall, _, _) in rows:
        opened = " %s |" % opens.get((size, kind), "-") if args.count_opens else ""
        print("| %d | %s | %.3f | %.3f | %.2fx | %.2fx | %.2fx | %.0f | %d |%s"
              % (size, kind, wall, cpu, wall / bwall, cpu / bcpu, wall / swall,
                 wall / size * 1e6, lines, opened))


if __name__ == "__main__":
    main()
