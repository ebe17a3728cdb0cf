#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the freedesktop layout,
# that the desktop entry, metainfo and icons refer to each other, and that
# desktop-file-validate and appstreamcli accept the installed files.
# Usage: install_layout_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -f $prefix/bin/velorin && -x $prefix/bin/velorin ]] || fail "bin/velorin missing or not executable"

desktop=$prefix/share/applications/velorin.desktop
metainfo=$prefix/share/metainfo/io.github.velorin.Velorin.metainfo.xml
[[ -f $desktop ]] || fail "share/applications/velorin.desktop missing"
[[ -f $metainfo ]] || fail "share/metainfo/io.github.velorin.Velorin.metainfo.xml missing"

sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/velorin.png
  [[ -f $png ]] || fail "hicolor icon ${size}x${size} missing"
  got=$(identify -format '%m %wx%h' "$png")
  [[ $got == "PNG ${size}x${size}" ]] || fail "${size}x${size}/apps/velorin.png is $got"
done
found=$(find "$prefix/share/icons" -type f | wc -l)
[[ $found -eq ${#sizes[@]} ]] || fail "expected ${#sizes[@]} icon files, found $found"

# The menu entry must start the installed binary and name the installed icon.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
exec_cmd=${exec_line%% *}
[[ -x $prefix/bin/$exec_cmd ]] || fail "Exec=$exec_line does not name an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $prefix/share/icons/hicolor/48x48/apps/$icon.png ]] || fail "Icon=$icon is not installed"
grep -q '<launchable type="desktop-id">velorin.desktop</launchable>' "$metainfo" ||
  fail "metainfo does not launch velorin.desktop"

# Clean, not merely accepted: a hint (two main categories, say, which lists
# the program twice in some menus) fails as an error does.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects velorin.desktop: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli rejects the metainfo: $report"
! grep -E '^[EWI]:' <<<"$report" || fail "appstreamcli reports issues in the metainfo"
echo "install layout OK"
