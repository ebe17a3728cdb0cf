// What a screen reader says of the main dialog's controls: the hex boxes and
// bars are named as the slot and channel they edit, the previews and strips
// as what they show, and each preview describes its palette in words.
#include <cstdio>
#include <string>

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
  UINT name;  // the name of the label beside the bar
};

const Channel kChannels[] = {
    {IDC_SB_RED, IDC_STRIP_RED, IDC_BAND_RED, IDS_CHANNEL_RED},
    {IDC_SB_GREEN, IDC_STRIP_GREEN, IDC_BAND_GREEN, IDS_CHANNEL_GREEN},
    {IDC_SB_BLUE, IDC_STRIP_BLUE, IDC_BAND_BLUE, IDS_CHANNEL_BLUE},
    {IDC_SB_HUE, IDC_STRIP_HUE, IDC_BAND_HUE, IDS_CHANNEL_HUE},
    {IDC_SB_SAT, IDC_STRIP_SAT, IDC_BAND_SAT, IDS_CHANNEL_SAT},
    {IDC_SB_VAL, IDC_STRIP_VAL, IDC_BAND_VAL, IDS_CHANNEL_VAL},
};

// A string of the string table; empty where it has none.
std::string Loaded(UINT id) {
  char text[256];
  return LoadString(id, text, sizeof text) > 0 ? std::string(text) : std::string();
}

}  // namespace

void CMainDlg::NameControls() {
  char text[256];
  // A hex box holds the color of the slot whose radio button stands beside
  // it, so it is called what that button says.
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    GetDlgItem(IDC_RADIO_PALETTE1 + slot)->GetWindowText(text, sizeof text);
    SetWindowAccessibleName(GetDlgItem(IDC_HEX_PALETTE1 + slot)->GetSafeHwnd(), text);
  }
  const std::string stripName = Loaded(IDS_STRIP_NAME);
  const std::string bandName = Loaded(IDS_BAND_NAME);
  for (const Channel& c : kChannels) {
    const std::string name = Loaded(c.name);
    SetWindowAccessibleName(GetDlgItem(c.bar)->GetSafeHwnd(), name.c_str());
    std::snprintf(text, sizeof text, stripName.c_str(), name.c_str());
    SetWindowAccessibleName(GetDlgItem(c.strip)->GetSafeHwnd(), text);
    std::snprintf(text, sizeof text, bandName.c_str(), name.c_str());
    SetWindowAccessibleName(GetDlgItem(c.band)->GetSafeHwnd(), text);
  }
  const std::string previewName = Loaded(IDS_PREVIEW_NAME);
  const std::string adjustDescription = Loaded(IDS_ADJUST_DESCRIPTION);
  for (int palette = 0; palette < 3; ++palette) {
    std::snprintf(text, sizeof text, previewName.c_str(), palette + 1);
    SetWindowAccessibleName(GetDlgItem(IDC_PREVIEW1 + palette)->GetSafeHwnd(), text);
    // The three buttons read the same; the description tells them apart.
    std::snprintf(text, sizeof text, adjustDescription.c_str(), palette + 1);
    SetWindowAccessibleDescription(GetDlgItem(IDC_ADJUST1 + palette)->GetSafeHwnd(), text);
  }
}

void CMainDlg::DescribePreview(int palette) {
  // The colors as the box draws them, and the verdict its label shows.
  const ColorSlot& back = g_colors[palette];
  const ColorSlot& fore = g_colors[palette + 3];
  char backHex[32], foreHex[32], verdict[64], text[256];
  FormatHexColor(backHex, sizeof backHex, back.red, back.green, back.blue);
  FormatHexColor(foreHex, sizeof foreHex, fore.red, fore.green, fore.blue);
  GetDlgItem(IDC_CONTRAST1 + palette)->GetWindowText(verdict, sizeof verdict);
  std::snprintf(text, sizeof text, Loaded(IDS_PREVIEW_DESCRIPTION).c_str(), backHex, foreHex, verdict);
  // In a dichromacy the box shows the colors as seen with it, and says so;
  // for everyone at once it shows the real colors.
  const Vision vision = VisionInUse();
  const char* description = text;
  char described[512];
  if (vision != Vision::Normal && vision != Vision::Everyone) {
    static const UINT kNames[] = {IDS_VISION_NORMAL, IDS_VISION_PROTAN, IDS_VISION_DEUTAN, IDS_VISION_TRITAN};
    const std::string name = Loaded(kNames[int(vision)]);
    std::snprintf(described, sizeof described, Loaded(IDS_PREVIEW_VISION).c_str(), text, name.c_str());
    description = described;
  }
  SetWindowAccessibleDescription(GetDlgItem(IDC_PREVIEW1 + palette)->GetSafeHwnd(), description);
}
