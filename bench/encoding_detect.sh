#!/bin/bash
# Detection accuracy by encoding and sample length, on the prose of the
# Japanese manual pages (Debian package manpages-ja): the roff requests and
# font escapes are stripped, the text kept. Builds the bench program first.
#   bash bench/encoding_detect.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target pelmor-encoding-bench -j5 >/dev/null
pages=/usr/share/man/ja
if [ ! -d "$pages" ]; then
    echo "install the Japanese manual pages first: apt-get install manpages-ja" >&2
    exit 2
fi
text=$(mktemp)
trap 'rm -f "$text"' EXIT
find "$pages" -name '*.gz' | sort | head -400 | xargs zcat 2>/dev/null |
    grep -v '^[.'"'"']' | sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\(..//g' -e 's/\\&//g' |
    iconv -f UTF-8 -t UTF-8 -c >"$text"
"$build/bench/pelmor-encoding-bench" "$text"
