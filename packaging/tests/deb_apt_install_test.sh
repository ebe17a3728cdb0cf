#!/usr/bin/env bash
# Installs the Debian package with apt, reads its manual pages with man,
# starts the program from the installed menu entry's Exec line on a private
# Xvfb server, waits for its "Velorin" window, then removes the package and
# checks that its files are gone.
# Changes the machine, so it needs root; without root it exits 77 (skipped).
# Usage: deb_apt_install_test.sh DEB_DIR
set -euo pipefail
deb_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/private_xvfb.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the package with apt needs root"
  exit 77
fi
# Test runs from other build trees on this machine install the same package:
# one at a time.
exec 9>/var/lock/velorin-package-test.lock
flock 9
pkg_status() { dpkg-query -W -f='${Status}' velorin 2>/dev/null || true; }
if [[ $(pkg_status) == "install ok installed" ]]; then
  echo "SKIP: a velorin package is already installed; this test would remove it"
  exit 77
fi
shopt -s nullglob
debs=("$deb_dir"/velorin_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one velorin_*.deb in $deb_dir"
deb=$(realpath "${debs[0]}")

work=$(mktemp -d)
xvfb_pid= wm_pid= app_pid= installed=
cleanup() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $app_pid $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  [[ -n $installed ]] && apt-get remove -y -qq velorin >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120 "$@"
}

installed=1
apt_get install "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install failed"; }
[[ $(pkg_status) == "install ok installed" ]] || fail "velorin not installed after apt-get install"
desktop=/usr/share/applications/velorin.desktop
[[ -x /usr/bin/velorin ]] || fail "/usr/bin/velorin missing"
[[ -f $desktop ]] || fail "$desktop missing"
source "$(dirname "$0")/man_page_check.sh"
check_man_pages || fail "the manual pages do not show"

echo "package installed; starting Xvfb"
start_private_xvfb 150 "$work" || fail "Xvfb did not start"
export DISPLAY=:$display
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager must own the screen before the program maps its window.
for ((try = 0; try < 300; ++try)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || { cat "$work/openbox.log" "$work/xvfb.log" >&2; fail "openbox exited"; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

# Run the Exec line as a menu would: field codes dropped, the system PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed -E 's/ ?%[fFuUick]//g')
[[ -n $exec_line ]] || fail "no Exec line in $desktop"
env -i DISPLAY="$DISPLAY" HOME="$work" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  sh -c "exec $exec_line" >"$work/app.log" 2>&1 &
app_pid=$!
echo "started \"$exec_line\" as pid $app_pid on $DISPLAY"

# Wait for the window. The bound only keeps a hung start from outliving the
# CTest timeout, which would leave the package installed.
window=
for ((try = 0; try < 600; ++try)); do
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "program exited before showing a window"; }
  window=$(xdotool search --onlyvisible --name '^Velorin$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.2
done
if [[ -z $window ]]; then
  cat "$work/app.log" >&2
  xwininfo -root -tree >&2 || true
  for w in $(xdotool search --name '^Velorin$' 2>/dev/null); do xwininfo -id "$w" | grep 'Map State' >&2; done
  grep -E '^(State|Name)' "/proc/$app_pid/status" >&2 || true
  fail "no visible window named Velorin"
fi
[[ $(readlink "/proc/$app_pid/exe") == /usr/bin/velorin ]] || fail "the Exec line did not start /usr/bin/velorin"
xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the Velorin window is not mapped"
echo "window $window \"Velorin\" shown by pid $app_pid"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

apt_get remove velorin >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log" >&2; fail "apt-get remove failed"; }
installed=
[[ $(pkg_status) != "install ok installed" ]] || fail "velorin still installed after apt-get remove"
for path in /usr/bin/velorin "$desktop" /usr/share/metainfo/io.github.velorin.Velorin.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/velorin.png /usr/share/man/man1/velorin.1.gz \
            /usr/share/man/ja/man1/velorin.1.gz /usr/share/doc/velorin; do
  [[ ! -e $path ]] || fail "$path left behind after apt-get remove"
done
echo "installed, started from the menu entry and removed cleanly"
