#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields and files.
# Leaves the package in OUT_DIR for the apt installation test.
# Usage: deb_contents_test.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$out"/velorin_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one velorin_*.deb in $out, found ${#debs[@]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == velorin ]] || fail "Package is $(field Package)"
[[ $(field Version) == 1.0.0.1 ]] || fail "Version is $(field Version)"
[[ $(field Section) == graphics ]] || fail "Section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"

# One dependency per line, version constraints dropped.
depends=$(field Depends | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/^ +//; s/ +$//; s/  +/ /g')
echo "Depends:"; echo "$depends" | sed 's/^/  /'
for want in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libstdc++6 libc6 qt6-qpa-plugins \
            "fonts-ipafont-gothic | fonts-noto-cjk"; do
  grep -qxF "$want" <<<"$depends" || fail "Depends lacks $want"
done
[[ $(field Recommends) == *qt6-translations-l10n* ]] || fail "Recommends lacks qt6-translations-l10n"
[[ $(field Recommends) == *xdg-desktop-portal* ]] || fail "Recommends lacks xdg-desktop-portal"
[[ $(field Suggests) == *qt6-wayland* ]] || fail "Suggests lacks qt6-wayland"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for want in ./usr/bin/velorin ./usr/share/applications/velorin.desktop \
            ./usr/share/metainfo/io.github.velorin.Velorin.metainfo.xml \
            ./usr/share/doc/velorin/copyright ./usr/share/doc/velorin/changelog.gz \
            ./usr/share/man/man1/velorin.1.gz ./usr/share/man/ja/man1/velorin.1.gz; do
  grep -qxF "$want" <<<"$files" || fail "package lacks $want"
done
for size in 16 22 24 32 48 64 128 256; do
  want=./usr/share/icons/hicolor/${size}x${size}/apps/velorin.png
  grep -qxF "$want" <<<"$files" || fail "package lacks $want"
done

# The changelog's latest entry is this version, and the copyright file
# carries the licence of LICENSE word for word.
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
doc=$unpacked/usr/share/doc/velorin
zcat "$doc/changelog.gz" >"$out/changelog"
[[ $(dpkg-parsechangelog -l "$out/changelog" -S Version) == "$(field Version)" ]] ||
  fail "the changelog's latest version is not $(field Version)"
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
licence=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")
# The text of the last License stanza, indentation and "." lines undone.
shipped=$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' "$doc/copyright" |
          sed 's/^ //; s/^\.$//')
[[ $shipped == "$licence" ]] || fail "the copyright file's Expat text differs from LICENSE"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "the copyright file is not in the machine-readable format"
rm -rf "$unpacked"
echo "package OK: $(basename "$deb")"
