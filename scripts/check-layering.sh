#!/usr/bin/env bash
# Checks that every folder includes only from the folders below it:
#   scripts/check-layering.sh [source root]
# Prints one line per offending include ("editors/x.h:12: includes ...") and
# per folder of sources that has no place in the order, and exits 1 when
# there is any. tests/ and bench/ may include anything and are
# not checked. Run by the test "layering".
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

# Each folder and the folders it builds on directly, in the order of the
# libraries; a folder may include everything reachable from there.
folders=(platform text fileaccess documents engine settings results search opening cli widgets editors app)
declare -A below=(
  [platform]=""
  [text]="platform"
  [fileaccess]="text"
  [documents]="fileaccess"
  [engine]="text"
  [settings]="fileaccess engine"
  [results]="settings"
  [search]="results documents"
  [opening]="search"
  [cli]="opening"
  [widgets]="opening"
  [editors]="widgets"
  [app]="editors"
)

# The folder itself and everything below it, as " a b c ".
reachable() {
  local seen=" $1 " pending=(${below[$1]}) next
  while ((${#pending[@]})); do
    next=${pending[0]}
    pending=("${pending[@]:1}")
    if [[ $seen != *" $next "* ]]; then
      seen+="$next "
      pending+=(${below[$next]})
    fi
  done
  echo "$seen"
}

offences=0
# A folder of sources must have its place in the order, or nothing checks
# it (cmake/ holds only the empty source of header-only targets).
while read -r folder; do
  if [[ " ${folders[*]} tests bench cmake " != *" $folder "* ]]; then
    echo "$folder/: a folder of sources without a place in the layering order (scripts/check-layering.sh)"
    offences=$((offences + 1))
  fi
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' | sed -n 's@^\([^/]*\)/.*@\1@p' | sort -u)

for folder in "${folders[@]}"; do
  [[ -d $folder ]] || continue
  allowed=$(reachable "$folder")
  while IFS=: read -r file number target; do
    [[ $allowed == *" ${target%%/*} "* ]] && continue
    [[ " ${folders[*]} " == *" ${target%%/*} "* ]] || continue
    echo "$file:$number: includes $target; $folder/ may include only$(printf " %s" $allowed)"
    offences=$((offences + 1))
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s*["<][a-z_]+/' "$folder" |
           sed -E 's/^([^:]*):([0-9]+):.*include\s*["<]([^">]*)[">].*/\1:\2:\3/' | sort -t: -k1,1 -k2,2n)
done

if ((offences)); then
  echo "$offences place(s) against the layering order"
  exit 1
fi
echo "layering: every include points downward"
