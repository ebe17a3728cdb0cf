#!/usr/bin/env bash
# Installs what is missing, builds Velorin in Release and starts it on the
# current display.
set -euo pipefail
# Without a display the program cannot show its window: say so now rather
# than after minutes of installing and building. The program itself lets a
# platform other than X11 start without one (offscreen, or Wayland's default
# socket), and so does this check.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]] && [[ -z ${QT_QPA_PLATFORM:-} || ${QT_QPA_PLATFORM} == xcb* ]]; then
  echo "run.sh: no display: neither DISPLAY nor WAYLAND_DISPLAY is set (start it from a desktop session, or set DISPLAY)" >&2
  exit 1
fi
cd "$(dirname "$0")"
source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELORIN_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/app/velorin "$@"
