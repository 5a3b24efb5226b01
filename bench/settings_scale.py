#!/usr/bin/env python3
"""Scaling of the settings files: pelmor-cli loads PELMOR.INI and
METASTR.INI at start and rewrites PELMOR.INI at the end of every search,
so one search of a one-file folder is timed with large settings files, at
two sizes (the larger twice the smaller; a time ratio of 2.0 is linear).

Usage: settings_scale.py --cli PATH [--runs N] [--small] [--cases LIST]

Cases (files written into a temporary profile folder before every run):
- entries: METASTR.INI with that many keyword entries;
- blank: PELMOR.INI made of that many blank lines;
- section: PELMOR.INI whose [FindOption] section ends in that many blank
  lines.
"""

CASES = ["entries", "blank", "section"]
TITLES = {
    "entries": "METASTR.INI entries, load",
    "blank": "PELMOR.INI blank lines, load and save",
    "section": "PELMOR.INI section ending in blank lines",
}

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scale_common import Table, fresh_dir, parse_args, time_command  # noqa: E402


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def entries_file(count):
    rows = b"".join(b"entry%07d=word%d || other%d\r\n" % (i, i, i) for i in range(count))
    return b"[MetaString]\r\n" + rows


def main():
    args = parse_args(__doc__.splitlines()[0], CASES)
    scale = 10 if args.small else 1
    work = tempfile.mkdtemp(prefix="pelmor-settings-scale.")
    area = fresh_dir(os.path.join(work, "area"))
    write(os.path.join(area, "a.txt"), b"a needle here\r\n")
    table = Table("Settings files, two sizes each")

    def run(case, small, large, settings_name, make):
        if case not in args.cases:
            return
        results = []
        for n in (small // scale, large // scale):
            profile = fresh_dir(os.path.join(work, "profile"))
            data = make(n)
            path = os.path.join(profile, settings_name)
            results.append(time_command([args.cli, "--profile", profile, "needle", area], args.runs,
                                        prepare=lambda: write(path, data)))
        table.add(TITLES[case], small // scale, results[0], large // scale, results[1])

    try:
        run("entries", 50000, 100000, "METASTR.INI", entries_file)
        run("blank", 500000, 1000000, "PELMOR.INI", lambda n: b"\r\n" * n)
        run("section", 500000, 1000000, "PELMOR.INI",
            lambda n: b"[FindOption]\r\nfSubDir=1\r\n" + b"\r\n" * n + b"[General]\r\nleft=0\r\n")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    table.show()


if __name__ == "__main__":
    main()
