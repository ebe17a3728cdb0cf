// Costs of the handlers a user triggers most: a scroll step, a keystroke
// in a hex box, and the drawing both end with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "color/color_slot.h"
#include "color/contrast.h"
#include "platform/testing/testing.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/reset_colors.h"
#include "ui/main/main_dlg.h"

namespace {

// Destroyed by main, while the toolkit still runs: as a static it would go
// after main returns, when the toolkit's own statics are gone, and crash.
std::unique_ptr<CMainDlg> g_dialog;

CMainDlg& Dialog() {
  if (!g_dialog) {
    ResetColorSlots();
    g_dialog = std::make_unique<CMainDlg>();
    g_dialog->CreateModeless();
    vtest::Activate(g_dialog.get());
  }
  return *g_dialog;
}

void BM_DrawStrips(benchmark::State& state) {
  CMainDlg& dlg = Dialog();
  for (auto _ : state) dlg.DrawStrips(SLOT_TEXT2);
}
BENCHMARK(BM_DrawStrips);

void BM_DrawPreview(benchmark::State& state) {
  CMainDlg& dlg = Dialog();
  for (auto _ : state) dlg.DrawPreview(IDC_PREVIEW2, 1);
}
BENCHMARK(BM_DrawPreview);

// The contrast label of one palette, its text changing every time: the part
// of a scroll step that keeps the label following.
void BM_UpdateContrast(benchmark::State& state) {
  CMainDlg& dlg = Dialog();
  const ColorSlot saved = g_colors[SLOT_TEXT2];
  int v = 0;
  for (auto _ : state) {
    v = (v + 1) & 0xFF;
    g_colors[SLOT_TEXT2] = ColorSlot{v, 0, 0};
    dlg.UpdateContrast(1);
  }
  g_colors[SLOT_TEXT2] = saved;
  dlg.UpdateContrast(1);
}
BENCHMARK(BM_UpdateContrast);

// 調整 where no value of the text's saturation passes (red on blue, the
// start-up palette 2): the second step searches every saturation and value
// of the hue. The search alone, then the press with the bars, hex box,
// strips, preview and label following.
void BM_AdjustSecondStep(benchmark::State& state) {
  const ColorSlot text{255, 0, 0}, background{0, 0, 255};
  ColorSlot result{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(AdjustTextToAA(text, background, false, &result));
  }
  if (result.red != 255 || result.green != 0xA3) state.SkipWithError("not the color of the second step");
}
BENCHMARK(BM_AdjustSecondStep)->Unit(benchmark::kMillisecond);

void BM_AdjustPressSecondStep(benchmark::State& state) {
  CMainDlg& dlg = Dialog();
  const ColorSlot saved = g_colors[SLOT_TEXT2];
  for (auto _ : state) {
    state.PauseTiming();
    g_colors[SLOT_TEXT2] = ColorSlot{255, 0, 0};
    state.ResumeTiming();
    vtest::Click(&dlg, IDC_ADJUST2);
  }
  if (g_colors[SLOT_TEXT2].green != 0xA3) state.SkipWithError("調整 did not take the second step");
  g_colors[SLOT_TEXT2] = saved;
  dlg.DrawPreview(IDC_PREVIEW2, 1);
}
BENCHMARK(BM_AdjustPressSecondStep)->Unit(benchmark::kMillisecond);

// Thumb-track steps of one bar of one slot, with a vision chosen: the
// vision's radio button is clicked first and 通常 restored after.
void ScrollSteps(benchmark::State& state, int slotRadio, int barId, int visionRadio) {
  CMainDlg& dlg = Dialog();
  vtest::Click(&dlg, visionRadio);
  vtest::Click(&dlg, slotRadio);
  CWnd* bar = dlg.GetDlgItem(barId);
  int pos = 0;
  for (auto _ : state) {
    pos = (pos + 1) & 0xFF;
    dlg.Dispatch(WM_HSCROLL, WPARAM(SB_THUMBTRACK) | (WPARAM(pos) << 16), LPARAM(bar));
  }
  vtest::Click(&dlg, IDC_RADIO_PALETTE1);
  vtest::Click(&dlg, IDC_VISION_NORMAL);
}

// One thumb-track step of the hue bar: both groups, labels, hex box, one
// preview and all six strips.
void BM_ScrollStep(benchmark::State& state) { ScrollSteps(state, IDC_RADIO_PALETTE1, IDC_SB_HUE, IDC_VISION_NORMAL); }
BENCHMARK(BM_ScrollStep);

// The same in 全員: the label and the six bands judge by the least of four
// ratios.
void BM_ScrollStepEveryone(benchmark::State& state) {
  ScrollSteps(state, IDC_RADIO_PALETTE1, IDC_SB_HUE, IDC_VISION_EVERYONE);
}
BENCHMARK(BM_ScrollStepEveryone);

// One thumb-track step of the value bar of palette 2's text, red on blue:
// the color, and with it the contrast label, changes on every step.
void BM_ScrollStepTextValue(benchmark::State& state) {
  ScrollSteps(state, IDC_RADIO_TEXT2, IDC_SB_VAL, IDC_VISION_NORMAL);
}
BENCHMARK(BM_ScrollStepTextValue);

// The same in P型: the preview draws both colors as seen, the label and the
// six bands judge the lesser ratio.
void BM_ScrollStepTextValueProtan(benchmark::State& state) {
  ScrollSteps(state, IDC_RADIO_TEXT2, IDC_SB_VAL, IDC_VISION_PROTAN);
}
BENCHMARK(BM_ScrollStepTextValueProtan);

// And in 全員: the label and the six bands judge the least of four ratios.
void BM_ScrollStepTextValueEveryone(benchmark::State& state) {
  ScrollSteps(state, IDC_RADIO_TEXT2, IDC_SB_VAL, IDC_VISION_EVERYONE);
}
BENCHMARK(BM_ScrollStepTextValueEveryone);

// The six bands alone, judged and drawn afresh for palette 2's text, in P型
// and in 全員.
void DrawBandsIn(benchmark::State& state, int visionRadio) {
  CMainDlg& dlg = Dialog();
  vtest::Click(&dlg, visionRadio);
  dlg.DrawStrips(SLOT_TEXT2);
  for (auto _ : state) dlg.DrawBands(true);
  vtest::Click(&dlg, IDC_VISION_NORMAL);
  dlg.DrawStrips(g_curSlot);
}
void BM_DrawBands(benchmark::State& state) { DrawBandsIn(state, IDC_VISION_PROTAN); }
BENCHMARK(BM_DrawBands);
void BM_DrawBandsEveryone(benchmark::State& state) { DrawBandsIn(state, IDC_VISION_EVERYONE); }
BENCHMARK(BM_DrawBandsEveryone);

// One key typed into a hex box, delivered as a real key event.
void BM_HexKeystroke(benchmark::State& state) {
  CMainDlg& dlg = Dialog();
  vtest::Focus(&dlg, IDC_HEX_TEXT1);
  int n = 0;
  for (auto _ : state) {
    if (++n % 6 == 0) {
      vtest::Press(vtest::Key::SelectAll);
      vtest::Press(vtest::Key::Backspace);
    }
    vtest::Type("a");
  }
}
BENCHMARK(BM_HexKeystroke);

}  // namespace

int main(int argc, char** argv) {
  vtest::StartOffscreen(argc, argv);
  AfxSetResourceSet(&VelorinResources());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_dialog.reset();
  return 0;
}
