#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and prints
# every figure side by side (see "Benchmarks" in the README).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVELORIN_TESTS=OFF -DVELORIN_BENCH=ON >/dev/null
cmake --build build/bench -j"$(nproc)" >/dev/null

csv=$(QT_QPA_PLATFORM=offscreen build/bench/bench/dialog_bench --benchmark_format=csv 2>/dev/null) ||
  { echo "bench.sh: dialog_bench failed" >&2; exit 1; }
csv+=$'\n'$(QT_QPA_PLATFORM=offscreen build/bench/bench/capture_hidpi_bench --benchmark_format=csv 2>/dev/null) ||
  { echo "bench.sh: capture_hidpi_bench failed" >&2; exit 1; }
startup=$(build/bench/bench/startup_bench build/bench/app/velorin "${STARTUP_RUNS:-10}") ||
  { echo "bench.sh: startup_bench failed" >&2; exit 1; }

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
row() {  # label, benchmark name
  awk -F, -v n="\"$2\"" -v label="$1" '$1 == n {
      f = ($5 == "ns") ? 1e-6 : ($5 == "us") ? 1e-3 : ($5 == "ms") ? 1 : 1e3;
      printf "%-34s %10.3f ms %10.3f ms\n", label, $3 * f, $4 * f }' <<<"$csv"
}
printf "%-34s %13s %13s\n" "figure" "wall" "CPU"
row "scroll step (hue thumb track)" BM_ScrollStep
row "scroll step, 全員" BM_ScrollStepEveryone
row "scroll step, text value" BM_ScrollStepTextValue
row "scroll step, text value, 全員" BM_ScrollStepTextValueEveryone
row "contrast label refresh" BM_UpdateContrast
row "adjust, second step (search)" BM_AdjustSecondStep
row "adjust press, second step" BM_AdjustPressSecondStep
row "hex keystroke" BM_HexKeystroke
row "DrawStrips (six strips)" BM_DrawStrips
row "DrawPreview (one box)" BM_DrawPreview
row "capture tick" BM_CaptureTick
row "capture tick, 3840x2160 at scale 2" BM_CaptureTick4kScale2
awk '{ gsub(/\(/, "", $11); printf "%-34s %10s ms %13s   min %s, max %s ms over %s launches\n", "start-up to first painted window", $3, "", $6, $9, $11 }' <<<"$startup"
echo
build/bench/bench/capture_x11_bench build/bench/app/velorin "${CAPTURE_X11_SECONDS:-10}" ||
  { echo "bench.sh: capture_x11_bench failed" >&2; exit 1; }
echo
# Another build of the program to compare with, if given.
build/bench/bench/capture_latency_bench --moves "${CAPTURE_LATENCY_MOVES:-200}" build/bench/app/velorin \
  ${CAPTURE_LATENCY_BASELINE:+"$CAPTURE_LATENCY_BASELINE"} ||
  { echo "bench.sh: capture_latency_bench failed" >&2; exit 1; }

# The same in a sway session, natively and on XWayland: the benchmark runs
# on the sway suite's desktop, so it is built with the test suites; it
# needs root (sway runs as another user) and one sway session at a time.
if [[ $(id -u) == 0 ]] && command -v sway >/dev/null; then
  echo
  cmake -S . -B build/bench-sway -DCMAKE_BUILD_TYPE=Release -DVELORIN_TESTS=ON -DVELORIN_BENCH=ON >/dev/null
  cmake --build build/bench-sway -j"$(nproc)" --target sway_latency_bench >/dev/null
  flock /tmp/velorin-sway.lock build/bench-sway/bench/sway_latency_bench --moves "${SWAY_LATENCY_MOVES:-200}" \
    build/bench-sway/app/velorin 2>/dev/null || { echo "bench.sh: sway_latency_bench failed" >&2; exit 1; }
fi
