#!/usr/bin/env bash
# Installs what is missing, builds Velorin with its tests and runs them all
# with CTest: once in a normal build and once built with AddressSanitizer and
# UndefinedBehaviorSanitizer; then runs the libFuzzer targets for a bounded
# time each. Tests that need a display start their own X server.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${GNOME_PACKAGES[@]}" "${KDE_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
jobs=$(nproc)

# With the benchmark programs, whose runs to completion are tested too.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_TESTS=ON -DVELORIN_BENCH=ON >/dev/null
cmake --build build/test -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_TESTS=ON -DVELORIN_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j"$jobs"

# The fuzz targets need clang's libFuzzer.
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_TESTS=OFF -DVELORIN_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$jobs"

echo "== tests, normal build"
(cd build/test && ctest --output-on-failure -j"$jobs" -LE 'sway|gnome|kde')
# The picks on a real sway desktop, once: one sway at a time (its portal
# writes every screenshot to one file).
(cd build/test && ctest --output-on-failure -L sway)
# The picks on a real GNOME desktop, once: one Shell at a time, which on
# two cores wants them to itself.
(cd build/test && ctest --output-on-failure -L gnome)
# The picks on a real KDE Plasma desktop, once: one KWin at a time.
(cd build/test && ctest --output-on-failure -L kde)

echo "== tests, sanitizer build"
# allocator_may_return_null: a failed allocation must come back as null, as
# the program expects of nothrow allocation, not abort the run.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The sway, GNOME and KDE suites run in the normal build only: on their
# native sessions Qt's Wayland clipboard keeps the text コピー gave it past
# exit, and its stacks, cut short inside Qt's own frames, cannot be told from
# the program's.
(cd build/sanitize && ctest --output-on-failure -j"$jobs" -LE 'packaging|sway|gnome|kde')

echo "== fuzz targets, a bounded time each"
(cd build/fuzz && ctest --output-on-failure -j"$jobs")
