#!/usr/bin/env bash
# One command for the search benchmark: build pelmor-cli (Release), make the
# corpus, make sure ripgrep is there, then time pelmor-cli, GNU grep and rg.
#
#   bench/run.sh [CORPUS_DIR]
#
# CORPUS_DIR defaults to /tmp/pelmor-bench-corpus. BENCH_RUNS sets the number
# of timed rounds (default 5). The table goes to standard output.
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="${1:-/tmp/pelmor-bench-corpus}"
runs="${BENCH_RUNS:-5}"
build_dir="$repo/build-release"
cli="$build_dir/cli/pelmor-cli"

step() { printf '\n== %s\n' "$*" >&2; }

step "building pelmor-cli (Release) in $build_dir"
build_log="$(mktemp /tmp/pelmor-bench-build.XXXXXX.log)"
if cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$build_log" 2>&1 &&
   cmake --build "$build_dir" --target pelmor-cli -j2 >>"$build_log" 2>&1; then
    rm -f "$build_log"
else
    echo "pelmor-cli BUILD FAILED; the benchmark goes on with grep and rg only." >&2
    echo "Last lines of the build log ($build_log):" >&2
    tail -n 25 "$build_log" >&2
    cli=""   # an old binary must not be measured as if it were current
fi

step "ripgrep"
if ! command -v rg >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y ripgrep >&2 || echo "could not install ripgrep; its column stays empty" >&2
    else
        echo "rg is missing and this is not root: run 'apt-get install -y ripgrep' as root" >&2
    fi
fi
command -v rg >/dev/null 2>&1 && rg --version | sed -n 1p >&2

step "corpus in $corpus"
python3 "$repo/bench/gen_corpus.py" "$corpus" || exit 1

step "measuring ($runs rounds)"
python3 "$repo/bench/bench.py" ${cli:+--cli "$cli"} --corpus "$corpus" --runs "$runs"
