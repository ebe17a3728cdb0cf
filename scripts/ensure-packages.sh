#!/usr/bin/env bash
# Installs the Debian packages that are missing from the list given.
# Runs apt-get as root, or through sudo.
set -euo pipefail

missing=()
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold dpkg's lock (an unattended upgrade): wait for it
# rather than fail.
wait_lock=(-o DPkg::Lock::Timeout=900)
"${as_root[@]}" apt-get "${wait_lock[@]}" update -qq
"${as_root[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
