// Costs of the handlers a user triggers most: a scroll step, a keystroke
// in a hex box, and the drawing both end with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "color/color_slot.h"
#include "platform/testing/testing.h"
#include "res/resource.h"
#include "res/resources.h"
#include "ui/main/main_dlg.h"
#include "tests/reset_colors.h"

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

// One thumb-track step of the hue bar: both groups, labels, hex box, one
// preview and all six strips.
void BM_ScrollStep(benchmark::State& state) {
  CMainDlg& dlg = Dialog();
  CWnd* bar = dlg.GetDlgItem(IDC_SB_HUE);
  int pos = 0;
  for (auto _ : state) {
    pos = (pos + 1) & 0xFF;
    dlg.Dispatch(WM_HSCROLL, WPARAM(SB_THUMBTRACK) | (WPARAM(pos) << 16), LPARAM(bar));
  }
}
BENCHMARK(BM_ScrollStep);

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
