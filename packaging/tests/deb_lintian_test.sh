#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the built package: no error and
# no warning may remain. Its informational tags are shown, not failed on.
# Usage: deb_lintian_test.sh DEB_DIR
set -euo pipefail
deb_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v lintian >/dev/null || fail "lintian is not installed"
shopt -s nullglob
debs=("$deb_dir"/velorin_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one velorin_*.deb in $deb_dir"

# lintian complains on stderr when run as root, which the tests may be.
status=0
report=$(lintian --fail-on error,warning --display-info "${debs[0]}" 2>/dev/null) || status=$?
[[ -n $report ]] && echo "$report"
[[ $status -eq 0 ]] || fail "lintian exited with status $status"
! grep -E '^[EW]: ' <<<"$report" >/dev/null || fail "lintian reports errors or warnings"
echo "lintian: no errors or warnings in $(basename "${debs[0]}")"
