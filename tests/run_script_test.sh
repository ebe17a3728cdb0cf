#!/usr/bin/env bash
# ./run.sh without a display must refuse in one line before it installs or
# builds anything; with one it must go on to install, build and start.
# Runs a copy of the script beside stand-ins for the package set-up, cmake
# and the program, which only log that they ran, so that a broken check
# cannot start a real installation or build here.
# Usage: run_script_test.sh RUN_SH
set -u
run_sh=$1
fail=0
check() {  # name, condition result
  if [[ "$2" == ok ]]; then echo "ok: $1"; else echo "FAIL: $1 ($2)"; fail=1; fi
}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
log=$tree/log
mkdir -p "$tree/scripts" "$tree/bin" "$tree/build/release/app"
cp "$run_sh" "$tree/run.sh"
echo 'BUILD_PACKAGES=(cmake) RUN_PACKAGES=(fonts)' >"$tree/scripts/packages.sh"
echo "echo \"install \$*\" >>'$log'" >"$tree/scripts/ensure-packages.sh"
printf '#!/bin/sh\necho "cmake $*" >>%s\n' "'$log'" >"$tree/bin/cmake"
printf '#!/bin/sh\necho "velorin $*" >>%s\n' "'$log'" >"$tree/build/release/app/velorin"
chmod +x "$tree/bin/cmake" "$tree/build/release/app/velorin"

# Runs the copy from another directory with only the given display
# variables; sets status, out, err and ran (what the stand-ins logged).
run_copy() {
  : >"$log"
  out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$tree/bin:$PATH" "$@" \
        bash "$tree/run.sh" --from-test 2>"$tree/err")
  status=$?
  err=$(cat "$tree/err")
  ran=$(cat "$log")
}

# Refused: no display of any kind, or an empty one, also when X11 is asked
# for by name.
for vars in "" "DISPLAY=" "DISPLAY= WAYLAND_DISPLAY=" "QT_QPA_PLATFORM=xcb"; do
  # shellcheck disable=SC2086 # the words are separate assignments
  run_copy $vars
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [[ $status -eq 1 && $lines -eq 1 && $err == *"no display"* && -z $out && -z $ran ]]; then
    check "refused with '$vars' before installing or building" ok
  else
    check "refused with '$vars' before installing or building" \
      "status $status, stderr: $err, stdout: $out, ran: $ran"
  fi
done

# Goes on: an X display, a Wayland display, or a platform that needs no
# display server; all three steps run and the program gets the arguments.
want=$'install cmake fonts\ncmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELORIN_TESTS=OFF'
want+=$'\ncmake --build build/release -j'"$(nproc)"$'\nvelorin --from-test'
for vars in "DISPLAY=:0" "WAYLAND_DISPLAY=wayland-0" "QT_QPA_PLATFORM=offscreen"; do
  # shellcheck disable=SC2086
  run_copy $vars
  if [[ $status -eq 0 && -z $err && $ran == "$want" ]]; then
    check "installs, builds and starts with '$vars'" ok
  else
    check "installs, builds and starts with '$vars'" "status $status, stderr: $err, ran: $ran"
  fi
done
exit $fail
