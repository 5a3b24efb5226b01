#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format: lists every file that
# clang-format would change and exits 1 when there is any. Changes nothing.
#   scripts/check-format.sh [FILE...]   (default: every .cpp and .h of the
#                                        tree that git does not ignore)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }

if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
fi

# One line per file that clang-format would change or cannot read (each
# name is one short write, so the parallel runs do not mix their lines).
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c \
    'for f; do clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)

if ((${#differ[@]})); then
  printf '%s\n' "${differ[@]}"
  echo "check-format: ${#differ[@]} file(s) differ from .clang-format (clang-format -i FILE... reformats them)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
