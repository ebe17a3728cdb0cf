#!/usr/bin/env bash
# Installs the Debian package with apt on a clean Debian 12 system, a fresh
# minimal chroot made with debootstrap, so that nothing the build machine
# already has can hide a missing dependency. Reads its manual pages with man
# (installed before the package). Then starts the program from the installed
# menu entry's Exec line inside the chroot, on a private Xvfb server of the
# host, waits for its "Velorin" window, and removes the package.
# Needs root and the network; where no chroot can be made it exits 77
# (skipped), and the on-machine apt test still runs.
# Usage: deb_clean_system_test.sh DEB_DIR WORK_DIR
set -euo pipefail
deb_dir=$1
work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/private_xvfb.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: making a chroot needs root"
  exit 77
fi
command -v debootstrap >/dev/null || fail "debootstrap is not installed"
if ! chroot / true 2>/dev/null; then
  echo "SKIP: this machine does not allow chroot"
  exit 77
fi
shopt -s nullglob
debs=("$deb_dir"/velorin_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one velorin_*.deb in $deb_dir"

root=$work/root
xvfb_pid= app_pid=
cleanup() {
  for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $app_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  # Unmount before deleting, and never delete across a file-system boundary.
  if mountpoint -q "$root/proc" 2>/dev/null; then umount "$root/proc" || umount -l "$root/proc" || true; fi
  if ! mountpoint -q "$root/proc" 2>/dev/null; then rm -rf --one-file-system "$work"; fi
}
trap cleanup EXIT
cleanup
mkdir -p "$work"

# The host's own Debian mirror, so that the chroot sees the same archive.
mirror=$(sed -n 's/^URIs: *\([^ ]*\/debian\)\/*$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
echo "debootstrap bookworm from $mirror"
# A chroot that cannot be made (no mirror, no device nodes allowed, ...) says
# nothing about the package: skip, showing why.
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 5 "$work/debootstrap.log"
  echo "SKIP: debootstrap could not make a Debian 12 chroot from $mirror"
  exit 77
fi
# Some maintainer scripts read /proc; go on without it where mounting is not
# allowed.
mount -t proc proc "$root/proc" 2>/dev/null || echo "note: /proc not mounted in the chroot"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "${debs[0]}" "$root/tmp/"
deb_name=$(basename "${debs[0]}")

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get -o Acquire::Retries=3 -q update >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; fail "apt-get update failed"; }
# A minimal system has no man: install it first, as a desktop system has it,
# so that the package's pages go through its database as they would there.
in_root apt-get -o Acquire::Retries=3 -y -q install man-db >"$work/man-db.log" 2>&1 ||
  { tail -n 30 "$work/man-db.log" >&2; fail "apt-get install man-db failed"; }
in_root apt-get -o Acquire::Retries=3 -y -q install "/tmp/$deb_name" >"$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log" >&2; fail "apt-get install of the package failed on a clean system"; }
echo "installed with $(grep -c '^Setting up' "$work/install.log") packages pulled in"
source "$(dirname "$0")/man_page_check.sh"
check_man_pages in_root || fail "man velorin does not show the manual page on the clean system"
desktop=$root/usr/share/applications/velorin.desktop
[[ -f $desktop ]] || fail "no menu entry after installing"
[[ -n $(in_root fc-list :lang=ja family) ]] || fail "no Japanese font installed with the package"
[[ -f $root/usr/share/qt6/translations/qtbase_ja.qm ]] || fail "the toolkit's translations were not installed with the package"

# The X server runs on the host; the chroot shares its network namespace and
# so reaches the server's abstract socket.
start_private_xvfb 250 "$work" || fail "Xvfb did not start"

exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed -E 's/ ?%[fFuUick]//g')
[[ -n $exec_line ]] || fail "no Exec line in the menu entry"
chroot "$root" env -i DISPLAY=":$display" HOME=/tmp PATH=/usr/local/bin:/usr/bin:/bin \
  sh -c "exec $exec_line" >"$work/app.log" 2>&1 &
app_pid=$!
window=
for ((try = 0; try < 300; ++try)); do
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the program exited before showing a window"; }
  window=$(DISPLAY=":$display" xdotool search --onlyvisible --name '^Velorin$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.2
done
[[ -n $window ]] || { cat "$work/app.log" >&2; fail "no visible window named Velorin"; }
echo "window $window \"Velorin\" shown by \"$exec_line\" inside the chroot"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

in_root apt-get -y -q remove velorin >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "apt-get remove failed"; }
for path in /usr/bin/velorin /usr/share/applications/velorin.desktop /usr/share/man/man1/velorin.1.gz; do
  [[ ! -e $root$path ]] || fail "$path left behind after apt-get remove"
done
echo "installed on a clean Debian 12, started from the menu entry and removed cleanly"
