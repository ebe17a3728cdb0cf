#!/usr/bin/env bash
# Shows that the units of platform/ and ui/ depend on each other one way
# only, by include and by call, and prints them from the bottom up.
#
#   scripts/check-layers.sh [build-dir]     (default: build/test)
#
# A unit is a header with its source (platform/session/private/x.h and
# platform/session/x.cpp are one unit). A call edge joins the object that uses a
# symbol to the object that defines it, read from the built libraries with
# nm. The members of one class are one unit wherever its handlers are
# written: CMainDlg's handlers live in ui/main, ui/render and ui/capture by
# concern. Exit status 1 and the circle when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
libs=("$build/platform/libvelorin_platform.a" "$build/platform/libvelorin_platform_testing.a" "$build/ui/libvelorin_ui.a")
for l in "${libs[@]}"; do
  [[ -f $l ]] || { echo "check-layers: $l is missing; build first" >&2; exit 2; }
done

sources=$(find platform ui -name '*.cpp' -o -name '*.h' | sort)

# The unit of a file: its path without extension, with the private/ and
# testing/ sub-folders folded into their layer; files that implement
# CMainDlg's members join ui/main/main_dlg.
declare -A unit_of
for f in $sources; do
  u=${f%.*}
  u=${u/\/private\//\/}
  [[ $u == platform/testing/testing ]] && u=platform/testing
  if [[ $f == ui/* && $f == *.cpp ]] && grep -q '^[A-Za-z].* CMainDlg::' "$f"; then u=ui/main/main_dlg; fi
  unit_of[$f]=$u
done

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

# Include edges.
for f in $sources; do
  { grep -o '^#include "\(platform\|ui\)/[^"]*"' "$f" || true; } | sed 's/^#include "//; s/"$//' |
    while read -r inc; do
      if [[ -n ${unit_of[$inc]:-} ]]; then echo "${unit_of[$f]} ${unit_of[$inc]}"; fi
    done
done >>"$edges"

# Call edges: undefined symbols of one object resolved by another. Weak and
# inline definitions (W, V, u) are everybody's and join nothing.
declare -A member_unit
for f in $sources; do
  b=$(basename "$f")
  if [[ $f == *.cpp ]]; then member_unit[$b.o]=${unit_of[$f]}; fi
  # The meta-object code generated for a header belongs to its unit.
  if [[ $f == *.h ]]; then member_unit[moc_${b%.h}.cpp.o]=${unit_of[$f]}; fi
done
nm -A "${libs[@]}" 2>/dev/null | awk -v OFS=' ' '
  { split($1, p, ":"); member = p[2] }
  NF == 3 && $2 ~ /^[TDBR]$/ { print "D", member, $3 }
  NF == 3 && $2 == "U" { print "U", member, $3 }
' | while read -r kind member sym; do
  echo "$kind ${member_unit[$member]:-?} $sym"
done | awk '
  $1 == "D" { def[$3] = $2; next }
  { use[NR] = $2 " " $3 }
  END { for (i in use) { split(use[i], a, " "); if (a[2] in def && def[a[2]] != a[1]) print a[1], def[a[2]] } }
' >>"$edges"

# tsort lists a unit after the units it depends on once the edges are
# reversed, and names the circle when there is one.
reversed=$(awk '$1 != $2 { print $2, $1 }' "$edges" | sort -u)
if ! order=$(echo "$reversed" | tsort 2>&1); then
  echo "check-layers: the units form a circle:" >&2
  echo "$order" | grep '^tsort' >&2
  exit 1
fi
if [[ ${VERBOSE:-0} == 1 ]]; then
  echo "$reversed" | awk '{ print $2 " -> " $1 }' | sort
  echo
fi
echo "units from the bottom up (each uses only units above it in this list):"
echo "$order" | sed 's/^/  /'
