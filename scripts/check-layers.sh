#!/usr/bin/env bash
# Shows that the program's units and folders depend on each other one way
# only, by include and by call, and prints them from the bottom up.
#
#   scripts/check-layers.sh [build-dir]     (default: build/test)
#
# A unit is a header with its source (platform/session/private/x.h and
# platform/session/x.cpp are one unit). A call edge joins the object that
# uses a symbol to the object that defines it, read from the built libraries
# with nm. The members of one class are one unit wherever its handlers are
# written: CMainDlg's handlers live in ui/main, ui/render and ui/capture by
# concern, so ui/ is one folder here. Every other folder (color/, res/,
# app/, and each layer of platform/) must use only the folders below it, as
# its units must. Exit status 1 and the circle when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
libs=("$build/color/libvelorin_color.a" "$build/res/libvelorin_res.a"
  "$build/platform/libvelorin_platform.a" "$build/platform/libvelorin_platform_testing.a"
  "$build/ui/libvelorin_ui.a" "$build/app/libvelorin_app.a")
objects=("$build/app/CMakeFiles/velorin.dir/main.cpp.o")
for l in "${libs[@]}" "${objects[@]}"; do
  [[ -f $l ]] || { echo "check-layers: $l is missing; build first" >&2; exit 2; }
done

sources=$(find color res platform ui app -name '*.cpp' -o -name '*.h' | sort)

# The unit of a file: its path without extension, with the private/
# sub-folders folded into their layer; files that implement CMainDlg's
# members join ui/main/main_dlg.
declare -A unit_of
for f in $sources; do
  u=${f%.*}
  u=${u/\/private\//\/}
  [[ $u == platform/testing/testing ]] && u=platform/testing
  if [[ $f == ui/* && $f == *.cpp ]] && grep -q '^[A-Za-z].* CMainDlg::' "$f"; then u=ui/main/main_dlg; fi
  unit_of[$f]=$u
done

# The library (or object) a source is built into, to tell apart objects of
# the same name in different folders.
lib_of() {
  case $1 in
    app/main.cpp) echo "$build/app/CMakeFiles/velorin.dir/main.cpp.o" ;;
    platform/testing/*) echo "$build/platform/libvelorin_platform_testing.a" ;;
    *) echo "$build/${1%%/*}/libvelorin_${1%%/*}.a" ;;
  esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

# Include edges.
for f in $sources; do
  { grep -o '^#include "\(color\|res\|platform\|ui\|app\)/[^"]*"' "$f" || true; } | sed 's/^#include "//; s/"$//' |
    while read -r inc; do
      if [[ -n ${unit_of[$inc]:-} ]]; then echo "${unit_of[$f]} ${unit_of[$inc]}"; fi
    done
done >>"$edges"

# Call edges: undefined symbols of one object resolved by another. Weak and
# inline definitions (W, V, u) are everybody's and join nothing.
declare -A member_unit
for f in $sources; do
  b=$(basename "$f")
  l=$(lib_of "$f")
  if [[ $f == *.cpp && $l == *.o ]]; then member_unit[$l]=${unit_of[$f]}; fi
  if [[ $f == *.cpp && $l == *.a ]]; then member_unit[$l:$b.o]=${unit_of[$f]}; fi
  # The meta-object code generated for a header belongs to its unit.
  if [[ $f == *.h ]]; then member_unit[$(lib_of "$f"):moc_${b%.h}.cpp.o]=${unit_of[$f]}; fi
done
nm -A "${libs[@]}" "${objects[@]}" 2>/dev/null | awk -v OFS=' ' '
  { split($1, p, ":"); member = (p[2] ~ /\.o$/) ? p[1] ":" p[2] : p[1] }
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
in_order() {
  local reversed order
  reversed=$(awk '$1 != $2 { print $2, $1 }' | sort -u)
  if ! order=$(echo "$reversed" | tsort 2>&1); then
    echo "check-layers: the $1 form a circle:" >&2
    echo "$order" | grep '^tsort' >&2
    return 1
  fi
  if [[ ${VERBOSE:-0} == 1 ]]; then
    echo "$reversed" | awk '{ print $2 " -> " $1 }' | sort
    echo
  fi
  echo "$1 from the bottom up (each uses only $1 above it in this list):"
  echo "$order" | sed 's/^/  /'
}

# The folder of a unit: its directory, ui/ as a whole.
folders() {
  awk '{ for (i = 1; i <= 2; i++) { u = $i; sub(/\/[^\/]*$/, "", u); if (u ~ /^ui(\/|$)/) u = "ui"; if ($i == "platform/testing") u = $i; printf "%s%s", u, (i == 1 ? " " : "\n") } }'
}

in_order units <"$edges"
folders <"$edges" | in_order folders
