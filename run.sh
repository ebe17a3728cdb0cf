#!/usr/bin/env bash
# Installs what is missing, builds Velorin in Release and starts it on the
# current display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELORIN_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/app/velorin "$@"
