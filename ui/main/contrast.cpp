// The contrast row: each palette's ratio and verdict for the font in use and
// the vision chosen, and its adjust button, which moves the palette's text
// color to the nearest one of its hue that reaches AA for that vision.
#include "color/contrast.h"

#include <cstdio>

#include "color/color_slot.h"
#include "color/vision.h"
#include "platform/application/winapp.h"
#include "platform/base/winmsg.h"
#include "platform/services/accessibility.h"
#include "platform/services/control_state.h"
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

// "5.25:1 AA": the ratio cut off to hundredths, and its verdict.
void FormatVerdict(char* text, size_t size, double ratio, bool largeText) {
  const int hundredths = RatioHundredths(ratio);
  char format[64] = "", verdict[64] = "";
  LoadString(IDS_CONTRAST, format, sizeof format);
  LoadString(VerdictText(JudgeContrast(ratio, largeText)), verdict, sizeof verdict);
  std::snprintf(text, size, format, hundredths / 100, hundredths % 100, verdict);
}

struct VisionRadio {
  int id;
  Vision vision;
  UINT name;  // as the contrast texts name it
};

const VisionRadio kVisionRadios[] = {
    {IDC_VISION_NORMAL, Vision::Normal, IDS_VISION_NORMAL},
    {IDC_VISION_PROTAN, Vision::Protan, IDS_VISION_PROTAN},
    {IDC_VISION_DEUTAN, Vision::Deutan, IDS_VISION_DEUTAN},
    {IDC_VISION_TRITAN, Vision::Tritan, IDS_VISION_TRITAN},
    {IDC_VISION_EVERYONE, Vision::Everyone, IDS_VISION_EVERYONE},
};

UINT VisionName(Vision vision) {
  for (const VisionRadio& radio : kVisionRadios) {
    if (radio.vision == vision) return radio.name;
  }
  return IDS_VISION_NORMAL;
}

// One vision's part of a label's tip: its name and the pair's ratio and
// verdict as that vision sees it.
struct SeenVerdict {
  char name[32];
  char verdict[64];
};

void DescribeSeen(SeenVerdict* out, Vision vision, const ColorSlot& text, const ColorSlot& back, bool largeText) {
  if (LoadString(VisionName(vision), out->name, sizeof out->name) <= 0) out->name[0] = '\0';
  FormatVerdict(out->verdict, sizeof out->verdict, SeenRatio(text, back, vision), largeText);
}

// Each vision's name with its ratio and verdict: the real pair's and the
// vision chosen, or in Everyone all four, so that the user sees which fails.
void FormatEachVerdict(char* out, size_t size, Vision vision, const ColorSlot& text, const ColorSlot& back,
                       bool largeText) {
  char format[64];
  SeenVerdict seen[4];
  if (vision == Vision::Everyone) {
    for (int i = 0; i < 4; ++i) DescribeSeen(&seen[i], kEachVision[i], text, back, largeText);
    if (LoadString(IDS_CONTRAST_EVERYONE, format, sizeof format) <= 0) format[0] = '\0';
    std::snprintf(out, size, format, seen[0].name, seen[0].verdict, seen[1].name, seen[1].verdict, seen[2].name,
                  seen[2].verdict, seen[3].name, seen[3].verdict);
    return;
  }
  DescribeSeen(&seen[0], Vision::Normal, text, back, largeText);
  DescribeSeen(&seen[1], vision, text, back, largeText);
  if (LoadString(IDS_CONTRAST_BOTH, format, sizeof format) <= 0) format[0] = '\0';
  std::snprintf(out, size, format, seen[0].name, seen[0].verdict, seen[1].name, seen[1].verdict);
}

}  // namespace

Vision CMainDlg::VisionInUse() {
  for (const VisionRadio& radio : kVisionRadios) {
    CWnd* button = GetDlgItem(radio.id);
    if (button != nullptr && button->SendMessage(BM_GETCHECK) != 0) return radio.vision;
  }
  return Vision::Normal;
}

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
  const ColorSlot& text = g_colors[palette + 3];
  const ColorSlot& back = g_colors[palette];
  const bool large = IsSampleTextLarge();
  const Vision vision = VisionInUse();
  CWnd* label = GetDlgItem(IDC_CONTRAST1 + palette);
  // The label judges the least ratio of the visions judged; the tip and the
  // description give each of them.
  char shown[64];
  FormatVerdict(shown, sizeof shown, LesserRatio(text, back, vision), large);
  label->SetWindowText(shown);
  if (vision == Vision::Normal) {
    SetWindowToolTip(label->GetSafeHwnd(), nullptr);
    SetWindowAccessibleDescription(label->GetSafeHwnd(), nullptr);
  } else {
    char each[512];
    FormatEachVerdict(each, sizeof each, vision, text, back, large);
    SetWindowToolTip(label->GetSafeHwnd(), each);
    SetWindowAccessibleDescription(label->GetSafeHwnd(), each);
  }
  DescribePreview(palette);
}

void CMainDlg::Adjust(int palette) {
  const int slot = palette + 3;
  ColorSlot adjusted{};
  switch (AdjustTextToAA(g_colors[slot], g_colors[palette], IsSampleTextLarge(), &adjusted, VisionInUse())) {
    case AdjustOutcome::AlreadyPasses:
    case AdjustOutcome::NothingBetter: return;
    default: break;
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

// The previews, labels and bands follow the vision chosen; no color changes.
void CMainDlg::OnVision() {
  DrawPreview(IDC_PREVIEW1, 0);
  DrawPreview(IDC_PREVIEW2, 1);
  DrawPreview(IDC_PREVIEW3, 2);
}
