#!/usr/bin/env bash
# The scaling benchmarks of the result store, the settings files and the
# costs that grew without bound (growth): build
# pelmor-cli (Release, as run.sh does), then time every case at two sizes.
#
#   bench/scale.sh [store|settings|growth]...
#
# Without arguments all three run. SCALE_RUNS sets the timed runs per size
# (default 3); SCALE_ARGS passes more options (e.g. "--small" or
# "--cases list,hits").
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$repo/build-release"
cli="$build_dir/cli/pelmor-cli"
runs="${SCALE_RUNS:-3}"
read -r -a extra <<< "${SCALE_ARGS:-}"

printf '\n== building pelmor-cli (Release) in %s\n' "$build_dir" >&2
if ! { cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
       cmake --build "$build_dir" --target pelmor-cli -j2 >/dev/null; }; then
    echo "pelmor-cli BUILD FAILED; nothing measured" >&2
    exit 1
fi

suites=("$@")
[ ${#suites[@]} -eq 0 ] && suites=(store settings growth)
for suite in "${suites[@]}"; do
    printf '\n== %s\n' "$suite" >&2
    python3 "$repo/bench/${suite}_scale.py" --cli "$cli" --runs "$runs" "${extra[@]}" || exit 1
done
