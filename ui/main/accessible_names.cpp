// What a screen reader says of the main dialog's controls: the hex boxes and
// bars are named as the slot and channel they edit, the previews and strips
// as what they show, and each preview describes its palette in words.
#include <cstdio>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "color/vision.h"
#include "platform/application/winapp.h"
#include "platform/services/accessibility.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

namespace {

struct Channel {
  int bar;
  int strip;
  int band;
  const char* name;
};

// The names of the labels beside the bars.
const Channel kChannels[] = {
    {IDC_SB_RED, IDC_STRIP_RED, IDC_BAND_RED, "Red"},     {IDC_SB_GREEN, IDC_STRIP_GREEN, IDC_BAND_GREEN, "Green"},
    {IDC_SB_BLUE, IDC_STRIP_BLUE, IDC_BAND_BLUE, "Blue"}, {IDC_SB_HUE, IDC_STRIP_HUE, IDC_BAND_HUE, "Hue"},
    {IDC_SB_SAT, IDC_STRIP_SAT, IDC_BAND_SAT, "Sat"},     {IDC_SB_VAL, IDC_STRIP_VAL, IDC_BAND_VAL, "Val"},
};

}  // namespace

void CMainDlg::NameControls() {
  char text[256];
  // A hex box holds the color of the slot whose radio button stands beside
  // it, so it is called what that button says.
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    GetDlgItem(IDC_RADIO_PALETTE1 + slot)->GetWindowText(text, sizeof text);
    SetWindowAccessibleName(GetDlgItem(IDC_HEX_PALETTE1 + slot)->GetSafeHwnd(), text);
  }
  for (const Channel& c : kChannels) {
    SetWindowAccessibleName(GetDlgItem(c.bar)->GetSafeHwnd(), c.name);
    std::snprintf(text, sizeof text, "%s のグラデーション", c.name);
    SetWindowAccessibleName(GetDlgItem(c.strip)->GetSafeHwnd(), text);
    char format[64];
    if (LoadString(IDS_BAND_NAME, format, sizeof format) > 0) {
      std::snprintf(text, sizeof text, format, c.name);
      SetWindowAccessibleName(GetDlgItem(c.band)->GetSafeHwnd(), text);
    }
  }
  for (int palette = 0; palette < 3; ++palette) {
    std::snprintf(text, sizeof text, "ビュー %d", palette + 1);
    SetWindowAccessibleName(GetDlgItem(IDC_PREVIEW1 + palette)->GetSafeHwnd(), text);
    // The three buttons read the same; the description tells them apart.
    std::snprintf(text, sizeof text, "パレット%d の文字色を AA に調整", palette + 1);
    SetWindowAccessibleDescription(GetDlgItem(IDC_ADJUST1 + palette)->GetSafeHwnd(), text);
  }
}

void CMainDlg::DescribePreview(int palette) {
  // The colors as the box draws them, and the verdict its label shows.
  const ColorSlot& back = g_colors[palette];
  const ColorSlot& fore = g_colors[palette + 3];
  char backHex[32], foreHex[32], verdict[64], text[256];
  FormatHexColor(backHex, sizeof backHex, back.red & 0xFF, back.green & 0xFF, back.blue & 0xFF);
  FormatHexColor(foreHex, sizeof foreHex, fore.red & 0xFF, fore.green & 0xFF, fore.blue & 0xFF);
  GetDlgItem(IDC_CONTRAST1 + palette)->GetWindowText(verdict, sizeof verdict);
  std::snprintf(text, sizeof text, "背景 %s、文字 %s、%s", backHex, foreHex, verdict);
  // In another vision the box shows the colors as seen with it, and says so.
  const Vision vision = VisionInUse();
  const char* description = text;
  char described[512];
  if (vision != Vision::Normal) {
    static const UINT kNames[] = {IDS_VISION_NORMAL, IDS_VISION_PROTAN, IDS_VISION_DEUTAN, IDS_VISION_TRITAN};
    char name[64], format[64];
    if (LoadString(kNames[int(vision)], name, sizeof name) > 0 &&
        LoadString(IDS_PREVIEW_VISION, format, sizeof format) > 0) {
      std::snprintf(described, sizeof described, format, text, name);
      description = described;
    }
  }
  SetWindowAccessibleDescription(GetDlgItem(IDC_PREVIEW1 + palette)->GetSafeHwnd(), description);
}
