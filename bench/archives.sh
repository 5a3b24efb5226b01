#!/usr/bin/env bash
# The archive benchmark: build pelmor-cli (Release), then time archives with
# many members against the same files unpacked, at two sizes.
#
#   bench/archives.sh [SIZES]
#
# SIZES is a comma-separated list of member counts (default 5000,10000).
# BENCH_RUNS sets the number of timed rounds (default 3), BENCH_TYPES the
# archive types (default zip,lzh,arj,7z,7z-solid). The table goes to standard output.
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$repo/build-release"
cli="$build_dir/cli/pelmor-cli"

printf '\n== building pelmor-cli (Release) in %s\n' "$build_dir" >&2
build_log="$(mktemp /tmp/pelmor-bench-build.XXXXXX.log)"
if cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$build_log" 2>&1 &&
   cmake --build "$build_dir" --target pelmor-cli -j2 >>"$build_log" 2>&1; then
    rm -f "$build_log"
else
    echo "pelmor-cli BUILD FAILED; see $build_log" >&2
    tail -n 25 "$build_log" >&2
    exit 1
fi

printf '\n== measuring\n' >&2
python3 "$repo/bench/archive_bench.py" --cli "$cli" --sizes "${1:-5000,10000}" \
    --runs "${BENCH_RUNS:-3}" --types "${BENCH_TYPES:-zip,lzh,arj,7z,7z-solid}"
