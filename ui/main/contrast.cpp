// The contrast row: each palette's ratio and verdict for the font in use,
// and its adjust button, which
// moves the palette's text color to the nearest one of its hue that reaches
// AA.
#include "color/contrast.h"

#include <cstdio>

#include "color/color_slot.h"
#include "platform/application/winapp.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

namespace {

UINT VerdictText(ContrastLevel level) {
  switch (level) {
    case ContrastLevel::AAA: return IDS_VERDICT_AAA;
    case ContrastLevel::AA: return IDS_VERDICT_AA;
    case ContrastLevel::Fail: break;
  }
  return IDS_VERDICT_FAIL;
}

}  // namespace

bool CMainDlg::IsSampleTextLarge() const {
  // A negative height is the character height in pixels, as the font dialog
  // and a fresh device context describe their fonts. A positive one is the
  // cell height, taller than the characters by what only the font knows, and
  // zero is the default 9 pt: both are judged as normal text, the stricter
  // way.
  const LONG height = m_logFont.lfHeight;
  const int pixels = height >= 0 ? 0 : (height < -100000 ? 100000 : int(-height));
  const int weight = m_logFont.lfWeight == 0 ? int(FW_NORMAL) : int(m_logFont.lfWeight);
  return IsLargeText(pixels, weight);
}

void CMainDlg::UpdateContrast(int palette) {
  const double ratio = ContrastRatio(g_colors[palette + 3], g_colors[palette]);
  const int hundredths = RatioHundredths(ratio);
  char format[64] = "", verdict[64] = "", text[128];
  LoadString(IDS_CONTRAST, format, sizeof format);
  LoadString(VerdictText(JudgeContrast(ratio, IsSampleTextLarge())), verdict, sizeof verdict);
  std::snprintf(text, sizeof text, format, hundredths / 100, hundredths % 100, verdict);
  GetDlgItem(IDC_CONTRAST1 + palette)->SetWindowText(text);
  DescribePreview(palette);
}

void CMainDlg::Adjust(int palette) {
  const int slot = palette + 3;
  ColorSlot adjusted{};
  if (AdjustTextToAA(g_colors[slot], g_colors[palette], IsSampleTextLarge(), &adjusted) ==
      AdjustOutcome::AlreadyPasses) {
    return;
  }
  // The pressed button holds the keyboard focus (a click gives it, Space and
  // Enter need it), so the hex box write below is not taken for typing.
  g_colors[slot] = adjusted;
  // Shown as an edit of the slot shows it: the bars, labels and strips only
  // when they show this slot.
  if (slot == g_curSlot) {
    ShowSlot(slot);
  } else {
    SetSlotHexText(IDC_HEX_PALETTE1 + slot, slot);
  }
  DrawPreview(IDC_PREVIEW1 + palette, palette);
}

void CMainDlg::OnAdjust1() { Adjust(0); }
void CMainDlg::OnAdjust2() { Adjust(1); }
void CMainDlg::OnAdjust3() { Adjust(2); }
