// The pass bands under the bars: column by column, how the color the strip
// above shows there fares against the palette's other color, for the font in
// use and the vision chosen. AAA fills the band, AA its lower half, a color
// that fails leaves it empty.
#include <cstdio>
#include <string>
#include <vector>

#include "color/bar_judgement.h"
#include "color/color_slot.h"
#include "color/contrast.h"
#include "platform/application/winapp.h"
#include "platform/services/accessibility.h"
#include "platform/window/dc.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

namespace {

const COLORREF kBandEmpty = RGB(255, 255, 255);
const COLORREF kBandFilled = RGB(0x30, 0x30, 0x30);

bool Same(const ColorSlot& a, const ColorSlot& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

std::string Loaded(UINT id) {
  char text[128];
  return LoadString(id, text, sizeof text) > 0 ? std::string(text) : std::string();
}

// "0-118, 200-255" in the string table's notation, or its word for none.
std::string RangesText(const std::vector<PositionRange>& ranges) {
  if (ranges.empty()) return Loaded(IDS_BAND_NONE);
  const std::string format = Loaded(IDS_BAND_RANGE), join = Loaded(IDS_BAND_RANGE_JOIN);
  std::string out;
  for (const PositionRange& r : ranges) {
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), r.from, r.to);
    if (!out.empty()) out += join;
    out += text;
  }
  return out;
}

// What a screen reader says of a band: the bar's values that pass.
std::string BandText(const ContrastLevel levels[kBarPositions]) {
  const std::vector<PositionRange> aa = PassingRanges(levels, ContrastLevel::AA);
  if (aa.empty()) return Loaded(IDS_BAND_NONE);
  const std::string format = Loaded(IDS_BAND_RANGES);
  const std::string aaText = RangesText(aa), aaaText = RangesText(PassingRanges(levels, ContrastLevel::AAA));
  char text[1024];
  std::snprintf(text, sizeof text, format.c_str(), aaText.c_str(), aaaText.c_str());
  return text;
}

void PaintBand(CDC* dc, int width, int height, const ContrastLevel levels[kBarPositions]) {
  dc->FillSolidRect(0, 0, width, height, kBandEmpty);
  const int half = (height + 1) / 2;
  // Columns in pairs, as the strip draws them: column x shows position
  // 255 x / (width - 1) of its even column.
  const int divisor = width > 1 ? width - 1 : 1;
  int runStart = 0;
  ContrastLevel runLevel = levels[0];
  auto flush = [&](int end) {
    if (runLevel == ContrastLevel::Fail || end <= runStart) return;
    const int top = runLevel == ContrastLevel::AAA ? 0 : height - half;
    dc->FillSolidRect(runStart, top, end - runStart, height - top, kBandFilled);
  };
  for (int x = 0; x < width; x += 2) {
    const ContrastLevel level = levels[255 * x / divisor];
    if (level != runLevel) {
      flush(x);
      runStart = x;
      runLevel = level;
    }
  }
  flush(width);
}

}  // namespace

void CMainDlg::DrawBands(bool always) {
  if (m_stripSlot < 0) return;
  const int palette = m_stripSlot % 3;
  // The text is judged against its background, a background against its
  // text.
  const ColorSlot other = g_colors[m_stripSlot >= 3 ? palette : palette + 3];
  const BandInputs inputs{m_stripColor, other, VisionInUse(), IsSampleTextLarge()};
  if (!always && m_bandsDrawn && Same(inputs.color, m_bandInputs.color) && Same(inputs.other, m_bandInputs.other) &&
      inputs.vision == m_bandInputs.vision && inputs.largeText == m_bandInputs.largeText) {
    return;
  }
  m_bandInputs = inputs;
  m_bandsDrawn = true;

  for (int k = 0; k < kBarCount; ++k) {
    ContrastLevel levels[kBarPositions];
    JudgeBar(inputs.color, k, inputs.other, inputs.largeText, inputs.vision, levels);
    CWnd* band = GetDlgItem(IDC_BAND_RED + k);
    CRect client;
    band->GetClientRect(&client);
    HDC hdc = ::GetDC(band->GetSafeHwnd());
    PaintBand(CDC::FromHandle(hdc), client.right - client.left, client.bottom - client.top, levels);
    ::ReleaseDC(band->GetSafeHwnd(), hdc);
    // Told only when it changes: assistive technology hears of every change.
    std::string text = BandText(levels);
    if (text != m_bandTexts[k]) {
      SetWindowAccessibleDescription(band->GetSafeHwnd(), text.c_str());
      m_bandTexts[k] = std::move(text);
    }
  }
}
