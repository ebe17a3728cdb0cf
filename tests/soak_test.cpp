// A long run of random user actions on the real main dialog, checked after
// every action against a model of what the program promises: the slots, the
// current slot and its radio button, the scroll bars, number labels and hex
// boxes, the previews' backgrounds, the strips, the contrast labels and the
// alert sounds, the clipboard after a copy, the always-on-top flag, and no
// device context, pen or font kept.
//
// The actions come from a seed (VELORIN_SOAK_SEED) and do not depend on the
// dialog's state, so any subsequence can be replayed on a fresh dialog. On a
// failure the test replays shorter and shorter sequences and prints the
// seed and the shortest failing one it found.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "color/bar_judgement.h"
#include "color/contrast.h"
#include "color/hex_notation.h"
#include "color/hsv.h"
#include "color/vision.h"
#include "dialog_fixture.h"
#include "platform/base/winmsg.h"
#include "platform/session/input.h"
#include "platform/session/screen.h"
#include "strip_model.h"
#include "tests/reset_colors.h"

namespace {

const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
// A focused bar's keys and the requests they stand for.
const struct {
  vtest::Key key;
  UINT code;
} kBarKeys[] = {
    {vtest::Key::Left, SB_LINELEFT},  {vtest::Key::Right, SB_LINERIGHT}, {vtest::Key::Up, SB_LINELEFT},
    {vtest::Key::Down, SB_LINERIGHT}, {vtest::Key::PageUp, SB_PAGELEFT}, {vtest::Key::PageDown, SB_PAGERIGHT},
    {vtest::Key::Home, SB_LEFT},      {vtest::Key::End, SB_RIGHT},
};
const int kLabels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultActions = 20000;  // the sanitizers make each action several times slower
#else
constexpr long kDefaultActions = 100000;
#endif

// ---------------------------------------------------------------------------
// The supplied screen: a small image whose pixels all differ.

constexpr int kScreenW = 320;
constexpr int kScreenH = 240;

COLORREF ScreenPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return RGB(0, 0, 0);
  return RGB(x & 0xFF, y & 0xFF, 0x40 | ((x >> 8) << 2) | (y >> 8));
}

const ImageScreen& Screen() {
  static const ImageScreen screen(kScreenW, kScreenH, ScreenPixel);
  return screen;
}

// ---------------------------------------------------------------------------
// Actions

enum class Kind {
  Click,      // a click on control `id` (not the font or screen-color button)
  Scroll,     // WM_HSCROLL with `code` and thumb `value` from bar `id`
  BarPart,    // a real click on part `code` of bar `id`
  BarKey,     // focus bar `id` as Tab does, press key `code` of kBarKeys
  Drag,       // a real thumb drag of bar `id` through `points`
  Type,       // focus box `id`, select all when `code`, type `text`
  Paste,      // focus box `id`, select all when `code`, paste `text`
  Backspace,  // focus box `id`, Backspace `value` times
  CutOrUndo,  // focus box `id`, select all and cut (`code` 0) or undo (1)
  RadioKey,   // focus radio button `id`, press key `code`
  Font,       // the font button, answered with font `value` (cancel: -1)
  Capture,    // the screen-color button: ticks at `points`, ended by `code`
};

enum CaptureEnd { kEnter, kEscape, kLeftRelease, kRightRelease };

struct FontAnswer {
  const char* family;
  int pixelSize;
  bool underline;
  bool strikeOut;
};
const FontAnswer kFonts[] = {
    {"IPAPGothic", 12, false, false}, {"IPAPGothic", 48, true, false},   {"DejaVu Sans", 8, false, true},
    {"DejaVu Sans", 96, true, true},  {"IPAPGothic", 200, false, false},
};

struct Action {
  Kind kind = Kind::Click;
  int id = 0;
  int code = 0;
  int value = 0;
  std::string text;
  std::vector<POINT> points;
};

std::string Printable(const std::string& bytes) {
  std::string out;
  char buf[8];
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string Describe(const Action& a) {
  std::ostringstream os;
  switch (a.kind) {
    case Kind::Click: os << "click " << a.id; break;
    case Kind::Scroll: os << "WM_HSCROLL code " << a.code << " thumb " << a.value << " from bar " << a.id; break;
    case Kind::BarPart: os << "click part " << a.code << " of bar " << a.id; break;
    case Kind::BarKey: os << "key " << a.code << " on bar " << a.id; break;
    case Kind::Drag:
      os << "drag the thumb of bar " << a.id << " through";
      for (const POINT& p : a.points) os << " " << p.x;
      break;
    case Kind::Type:
      os << "type \"" << Printable(a.text) << "\" into box " << a.id << (a.code ? " over all" : "");
      break;
    case Kind::Paste:
      os << "paste \"" << Printable(a.text) << "\" into box " << a.id << (a.code ? " over all" : "");
      break;
    case Kind::Backspace: os << a.value << " x Backspace in box " << a.id; break;
    case Kind::CutOrUndo: os << (a.code ? "undo in box " : "cut all of box ") << a.id; break;
    case Kind::RadioKey: os << "key " << a.code << " on radio button " << a.id; break;
    case Kind::Font:
      if (a.value < 0) {
        os << "font dialog cancelled";
      } else {
        const FontAnswer& f = kFonts[a.value];
        os << "font " << f.family << " " << f.pixelSize << "px" << (f.underline ? " underlined" : "")
           << (f.strikeOut ? " struck out" : "");
      }
      break;
    case Kind::Capture:
      os << "capture, ticks at";
      for (const POINT& p : a.points) os << " (" << p.x << ", " << p.y << ")";
      static const char* const kEnds[] = {"Enter", "Esc", "left release", "right release"};
      os << ", ended by " << kEnds[a.code];
      break;
  }
  return os.str();
}

// Text as a user types it: hex digits in both cases, '#', signs, white
// space, letters that are not digits, and double-byte characters whose
// second byte is a digit (ア, 0x83 0x41) or not (あ, 0x82 0xA0).
std::string RandomText(std::mt19937_64& rng, int minLength) {
  static const char* const kPieces[] = {"0", "1", "5", "7", "9", "A", "b", "C", "d", "E", "f",        "F",
                                        "F", "0", "#", "#", "-", "+", " ", "x", "G", "z", "\x83\x41", "\x82\xA0"};
  const int n = minLength + int(rng() % 9);
  std::string t;
  for (int i = 0; i < n; ++i) t += kPieces[rng() % std::size(kPieces)];
  return t;
}

std::vector<Action> MakeActions(unsigned long long seed, long count, const std::vector<int>& clickable) {
  std::mt19937_64 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::vector<Action> out;
  out.reserve(size_t(count));
  while (long(out.size()) < count) {
    Action a;
    a.kind = Kind::Click;
    const int roll = pick(1000);
    if (roll < 300) {
      a.kind = Kind::Scroll;
      a.id = kBars[pick(6)];
      a.code = pick(9);  // SB_LINELEFT .. SB_ENDSCROLL
      a.value = pick(256);
    } else if (roll < 345) {
      a.kind = Kind::BarPart;
      a.id = kBars[pick(6)];
      a.code = pick(4);
    } else if (roll < 360) {
      a.kind = Kind::BarKey;
      a.id = kBars[pick(6)];
      a.code = pick(int(std::size(kBarKeys)));
    } else if (roll < 390) {
      a.kind = Kind::Drag;
      a.id = kBars[pick(6)];
      for (int i = 1 + pick(3); i > 0; --i) a.points.push_back(POINT{pick(256), 0});
    } else if (roll < 490) {
      a.kind = Kind::Click;
      a.id = IDC_RADIO_PALETTE1 + pick(6);
    } else if (roll < 570) {
      a.kind = Kind::Click;
      a.id = clickable[size_t(pick(int(clickable.size())))];
    } else if (roll < 770) {
      a.kind = Kind::Type;
      a.id = IDC_HEX_PALETTE1 + pick(6);
      a.code = pick(3) == 0;
      a.text = RandomText(rng, 1);
    } else if (roll < 850) {
      a.kind = Kind::Paste;
      a.id = IDC_HEX_PALETTE1 + pick(6);
      a.code = pick(2);
      a.text = RandomText(rng, 1);
    } else if (roll < 900) {
      a.kind = Kind::Backspace;
      a.id = IDC_HEX_PALETTE1 + pick(6);
      a.value = 1 + pick(4);
    } else if (roll < 920) {
      a.kind = Kind::CutOrUndo;
      a.id = IDC_HEX_PALETTE1 + pick(6);
      a.code = pick(2);
    } else if (roll < 950) {
      a.kind = Kind::RadioKey;
      a.id = IDC_RADIO_PALETTE1 + pick(6);
      a.code = pick(5);
    } else if (roll < 952) {
      a.kind = Kind::Font;
      a.value = pick(4) == 0 ? -1 : pick(int(std::size(kFonts)));
    } else if (roll < 965) {
      a.kind = Kind::Capture;
      for (int i = pick(4); i > 0; --i) a.points.push_back(POINT{pick(kScreenW + 40) - 20, pick(kScreenH + 40) - 20});
      a.code = pick(4);
    } else {
      // The commands and check boxes, more often than a uniform pick of
      // every control would give them.
      const int ids[] = {IDC_COPY,          IDC_MIDCOLOR,      IDC_SHOWTEXT,      IDC_TOPMOST,
                         IDC_ADJUST1,       IDC_ADJUST2,       IDC_ADJUST3,       IDC_VISION_NORMAL,
                         IDC_VISION_PROTAN, IDC_VISION_DEUTAN, IDC_VISION_TRITAN, IDC_VISION_EVERYONE};
      a.kind = Kind::Click;
      a.id = ids[pick(int(std::size(ids)))];
    }
    out.push_back(std::move(a));
  }
  return out;
}

// ---------------------------------------------------------------------------
// The model: what the dialog must show after each action.

std::string Hex(int r, int g, int b) {
  char text[256];
  FormatHexColor(text, sizeof text, r, g, b);
  return text;
}

struct Model {
  ColorSlot colors[SLOT_COUNT];
  int cur = 0;
  int bars[6];    // scroll positions
  int labels[6];  // values the number labels show
  std::string hex[SLOT_COUNT];
  bool showText = true;
  bool topMost = false;
  int stripSlot = 0;  // what the strips were last drawn for
  ColorSlot stripColor;
  std::optional<std::string> clipboard;
  bool largeText = false;  // the font in use is 24 px or more (none is bold)
  Vision vision = Vision::Normal;

  static Model Start() {
    Model m;
    std::copy(std::begin(kInitialColors), std::end(kInitialColors), std::begin(m.colors));
    for (int s = 0; s < SLOT_COUNT; ++s) m.hex[s] = Hex(m.colors[s].red, m.colors[s].green, m.colors[s].blue);
    m.Show(m.colors[0].red, m.colors[0].green, m.colors[0].blue);
    m.stripSlot = 0;
    m.stripColor = m.colors[0];
    return m;
  }
  // UpdateSliders' bars and labels for a color and its HSV.
  void ShowValues(const int values[6]) {
    for (int k = 0; k < 6; ++k) {
      bars[k] = values[k];
      labels[k] = values[k];
    }
  }
  void Show(int r, int g, int b) {
    int v[6] = {r, g, b, 0, 0, 0};
    RgbToHsv(r, g, b, &v[3], &v[4], &v[5]);
    ShowValues(v);
  }
  void DrawStrips(int slot) {
    stripSlot = slot;
    stripColor = colors[slot];
  }
  void Select(int slot) {
    const ColorSlot c = colors[slot];
    Show(c.red, c.green, c.blue);
    hex[slot] = Hex(c.red, c.green, c.blue);
    DrawStrips(slot);
    cur = slot;
  }
  void Scroll(int barIndex, int code, int thumb) {
    int p = bars[barIndex];
    if (code == SB_LINELEFT)
      p -= 1;
    else if (code == SB_PAGELEFT)
      p -= 8;
    if (p < 0) p = 0;
    if (code == SB_LINERIGHT)
      p += 1;
    else if (code == SB_PAGERIGHT)
      p += 8;
    if (p > 255) p = 255;
    if (code == SB_THUMBTRACK) p = thumb;
    if (code == SB_LEFT) p = 0;
    if (code == SB_RIGHT) p = 255;
    bars[barIndex] = p;
    int v[6];
    std::copy(std::begin(bars), std::end(bars), v);
    if (barIndex >= 3) {
      HsvToRgb(v[3], v[4], v[5], &v[0], &v[1], &v[2]);
    } else {
      RgbToHsv(v[0], v[1], v[2], &v[3], &v[4], &v[5]);
    }
    StoreScroll(v);
  }
  // Steps 8 to 11 of a scroll with the six values the bars ended with.
  void StoreScroll(const int v[6]) {
    ShowValues(v);
    hex[cur] = Hex(v[0], v[1], v[2]);
    colors[cur] = ColorSlot{v[0], v[1], v[2]};
    DrawStrips(cur);
  }
  // A change reported by box `slot`, whose text is now `text`.
  void Edited(int slot, const std::string& text) {
    hex[slot] = text;
    cur = slot;
    int r, g, b;
    ParseHexText(text.c_str(), &r, &g, &b);
    colors[slot] = ColorSlot{r, g, b};
    Show(r, g, b);
    DrawStrips(slot);
  }
  void MiddleColor() {
    ColorSlot& m = colors[SLOT_PALETTE2];
    m.red = (colors[0].red + colors[2].red) / 2;
    m.green = (colors[0].green + colors[2].green) / 2;
    m.blue = (colors[0].blue + colors[2].blue) / 2;
    hex[SLOT_PALETTE2] = Hex(m.red, m.green, m.blue);
  }
  void Adjust(int palette) {
    const int slot = palette + 3;
    ColorSlot to{};
    const AdjustOutcome outcome = AdjustTextToAA(colors[slot], colors[palette], largeText, &to, vision);
    if (outcome == AdjustOutcome::AlreadyPasses || outcome == AdjustOutcome::NothingBetter) return;
    colors[slot] = to;
    hex[slot] = Hex(to.red, to.green, to.blue);
    if (slot == cur) {
      Show(to.red, to.green, to.blue);
      DrawStrips(slot);
    }
  }
  std::string ContrastLabel(int palette) const {
    const double ratio = LesserRatio(colors[palette + 3], colors[palette], vision);
    const int shown = RatioHundredths(ratio);
    const ContrastLevel level = JudgeContrast(ratio, largeText);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%02d:1 %s", shown / 100, shown % 100,
                  level == ContrastLevel::AAA  ? "AAA"
                  : level == ContrastLevel::AA ? "AA"
                                               : "不可");
    return text;
  }
  void Captured(COLORREF c) {
    colors[cur] = ColorSlot{GetRValue(c), GetGValue(c), GetBValue(c)};
    Show(colors[cur].red, colors[cur].green, colors[cur].blue);
    hex[cur] = Hex(colors[cur].red, colors[cur].green, colors[cur].blue);
    DrawStrips(cur);
  }
};

std::string Str(const ColorSlot& c) {
  std::ostringstream os;
  os << c;
  return os.str();
}

std::string HexOf(COLORREF c) {
  char t[16];
  std::snprintf(t, sizeof t, "#%06X", unsigned(c));
  return t;
}

// The first way the dialog differs from the model, or "".
std::string Differences(CMainDlg* dlg, const Model& m) {
  std::ostringstream os;
  if (g_curSlot != m.cur) os << "current slot " << g_curSlot << " instead of " << m.cur;
  if (g_curSlot < 0 || g_curSlot >= SLOT_COUNT) return os.str();
  int checked = 0;
  for (int s = 0; s < SLOT_COUNT; ++s) checked += vtest::Checked(dlg, IDC_RADIO_PALETTE1 + s);
  if (checked != 1 || !vtest::Checked(dlg, IDC_RADIO_PALETTE1 + g_curSlot)) {
    os << "; " << checked << " radio buttons checked, the current slot's "
       << (vtest::Checked(dlg, IDC_RADIO_PALETTE1 + g_curSlot) ? "among them" : "not");
  }
  for (int s = 0; s < SLOT_COUNT; ++s) {
    if (!(g_colors[s] == m.colors[s]))
      os << "; slot " << s << " holds " << Str(g_colors[s]) << " instead of " << Str(m.colors[s]);
    // Whatever was typed, pasted or averaged, a slot is one 8-bit color.
    for (int c : {g_colors[s].red, g_colors[s].green, g_colors[s].blue}) {
      if (c < 0 || c > 255) {
        os << "; slot " << s << " holds " << Str(g_colors[s]) << ", outside 0..255";
        break;
      }
    }
  }
  for (int k = 0; k < 6; ++k) {
    const int pos = vtest::ScrollPos(dlg, kBars[k]);
    if (pos < 0 || pos > 255) os << "; bar " << kBars[k] << " at " << pos;
    if (pos != m.bars[k]) os << "; bar " << kBars[k] << " at " << pos << " instead of " << m.bars[k];
    const std::string label = vtest::Text(dlg, kLabels[k]);
    if (label != std::to_string(m.labels[k]))
      os << "; label " << kLabels[k] << " reads " << label << " instead of " << m.labels[k];
  }
  for (int s = 0; s < SLOT_COUNT; ++s) {
    const std::string t = vtest::Text(dlg, IDC_HEX_PALETTE1 + s);
    if (t != m.hex[s])
      os << "; box " << IDC_HEX_PALETTE1 + s << " reads \"" << Printable(t) << "\" instead of \"" << Printable(m.hex[s])
         << "\"";
  }
  if (vtest::Checked(dlg, IDC_SHOWTEXT) != m.showText) os << "; show-text check box differs";
  if (vtest::IsAboveOthers(dlg) != m.topMost) os << "; always-on-top is " << vtest::IsAboveOthers(dlg);
  if (vtest::Checked(dlg, IDC_TOPMOST) != m.topMost) os << "; always-on-top check box differs";

  // Preview backgrounds, as the vision chosen sees them: the text starts
  // at (10, 10), so the top-left 10 x 10 pixels are always background;
  // without text the whole box is.
  for (int p = 0; p < 3; ++p) {
    const ColorSlot c = SimulateVision(m.colors[p], m.vision);
    const COLORREF want = RGB(c.red, c.green, c.blue);
    const int id = IDC_PREVIEW1 + p;
    const SIZE size = vtest::ClientSize(dlg, id);
    const int step = m.showText ? 3 : 5;
    for (int y = 0; y < (m.showText ? 10 : size.cy); y += step) {
      for (int x = 0; x < (m.showText ? 10 : size.cx); x += step) {
        const COLORREF got = vtest::Pixel(dlg, id, x, y);
        if (got != want) {
          os << "; preview " << id << " at (" << x << ", " << y << ") is " << HexOf(got) << " instead of "
             << HexOf(want);
          y = size.cy;
          break;
        }
      }
    }
  }
  // Strips: every column of one row, against the color they were last
  // drawn for.
  for (int k = 0; k < 6; ++k) {
    const int id = IDC_STRIP_RED + k;
    const SIZE size = vtest::ClientSize(dlg, id);
    for (int x = 0; x < size.cx; ++x) {
      const COLORREF want = StripColumn(k, m.stripColor, x, size.cx);
      const COLORREF got = vtest::Pixel(dlg, id, x, size.cy / 2);
      if (got != want) {
        os << "; strip " << id << " column " << x << " is " << HexOf(got) << " instead of " << HexOf(want)
           << " (drawn for slot " << m.stripSlot << " " << Str(m.stripColor) << ")";
        break;
      }
    }
  }
  // Bands: every column, against the verdict of the strip's color there.
  {
    const int palette = m.stripSlot % 3;
    const ColorSlot other = m.colors[m.stripSlot >= 3 ? palette : palette + 3];
    for (int k = 0; k < 6; ++k) {
      ContrastLevel levels[kBarPositions];
      JudgeBar(m.stripColor, k, other, m.largeText, m.vision, levels);
      const int id = IDC_BAND_RED + k;
      const SIZE size = vtest::ClientSize(dlg, id);
      // Both columns of a pair show one position; the top row is read only
      // where the band is filled.
      for (int x = 0; x < size.cx; x += 2) {
        const ContrastLevel want = levels[255 * x / (size.cx > 1 ? size.cx - 1 : 1)];
        const bool bottom = GetRValue(vtest::Pixel(dlg, id, x, size.cy - 1)) < 128;
        const bool top = bottom && GetRValue(vtest::Pixel(dlg, id, x, 0)) < 128;
        if (top != (want == ContrastLevel::AAA) || bottom != (want != ContrastLevel::Fail)) {
          os << "; band " << id << " column " << x << " shows " << (top ? "AAA" : bottom ? "AA" : "nothing")
             << " instead of level " << int(want);
          break;
        }
      }
    }
  }
  for (int p = 0; p < 3; ++p) {
    const std::string label = vtest::Text(dlg, IDC_CONTRAST1 + p);
    if (label != m.ContrastLabel(p)) {
      os << "; contrast label " << p + 1 << " reads \"" << Printable(label) << "\" instead of \""
         << Printable(m.ContrastLabel(p)) << "\"";
    }
  }
  const PlatformState& ps = AfxPlatformState();
  if (ps.liveDCs != 0) os << "; " << ps.liveDCs << " DCs kept";
  if (ps.livePens != 0) os << "; " << ps.livePens << " pens kept";
  if (ps.liveFonts > 1) os << "; " << ps.liveFonts << " fonts alive";
  std::string s = os.str();
  if (s.rfind("; ", 0) == 0) s.erase(0, 2);
  return s;
}

// The state after a scroll request of unknown kind from bar k (the toolkit
// decides what a real click or drag sends): the bars are in range and in
// step by the scroll rule, and the slot, labels, box and strips follow them.
std::optional<Model> AfterSomeScroll(CMainDlg* dlg, const Model& m, int k, std::string* why) {
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = vtest::ScrollPos(dlg, kBars[i]);
    if (v[i] < 0 || v[i] > 255) {
      *why = "bar " + std::to_string(kBars[i]) + " at " + std::to_string(v[i]);
      return std::nullopt;
    }
  }
  int w[6];
  std::copy(std::begin(v), std::end(v), w);
  if (k >= 3) {
    HsvToRgb(v[3], v[4], v[5], &w[0], &w[1], &w[2]);
  } else {
    RgbToHsv(v[0], v[1], v[2], &w[3], &w[4], &w[5]);
  }
  if (!std::equal(std::begin(v), std::end(v), std::begin(w))) {
    *why = "the bars are out of step after a move of bar " + std::to_string(kBars[k]);
    return std::nullopt;
  }
  Model after = m;
  after.StoreScroll(v);
  return after;
}

// ---------------------------------------------------------------------------
// Running a sequence.

struct Outcome {
  long failedAt = -1;  // index of the action after which the check failed
  std::string what;
};

class Soak {
 public:
  explicit Soak(const std::vector<int>& clickable) : m_clickable(clickable) {}

  Outcome Run(const std::vector<Action>& actions, long budget = -1) {
    Fresh();
    Outcome out;
    for (size_t i = 0; i < actions.size(); ++i) {
      if (budget >= 0 && long(i) >= budget) break;
      std::string what = Apply(actions[i]);
      if (what.empty()) what = Differences(m_dlg.get(), m_model);
      if (!what.empty()) {
        out.failedAt = long(i);
        out.what = what;
        break;
      }
    }
    m_dlg.reset();
    vtest::ProcessEvents();
    return out;
  }

 private:
  void Fresh() {
    m_dlg.reset();
    vtest::ProcessEvents();
    ResetColorSlots();
    m_dlg = std::make_unique<CMainDlg>();
    m_dlg->CreateModeless();
    vtest::Activate(m_dlg.get());
    m_model = Model::Start();
  }

  std::string BoxText(int slot) { return vtest::Text(m_dlg.get(), IDC_HEX_PALETTE1 + slot); }

  // Performs one action and moves the model along; returns a failure that
  // the action itself shows, or "".
  std::string Apply(const Action& a) {
    CMainDlg* d = m_dlg.get();
    Model& m = m_model;
    switch (a.kind) {
      case Kind::Click: {
        vtest::Click(d, a.id);
        if (a.id >= IDC_RADIO_PALETTE1 && a.id <= IDC_RADIO_TEXT3) {
          m.Select(a.id - IDC_RADIO_PALETTE1);
        } else if (a.id == IDC_SHOWTEXT) {
          m.showText = !m.showText;
          m.DrawStrips(m.cur);
        } else if (a.id == IDC_TOPMOST) {
          m.topMost = !m.topMost;
        } else if (a.id == IDC_MIDCOLOR) {
          m.MiddleColor();
        } else if (a.id >= IDC_ADJUST1 && a.id <= IDC_ADJUST3) {
          m.Adjust(a.id - IDC_ADJUST1);
        } else if (a.id >= IDC_VISION_NORMAL && a.id <= IDC_VISION_EVERYONE) {
          m.vision = Vision(a.id - IDC_VISION_NORMAL);
        } else if (a.id == IDC_COPY) {
          if (!m.hex[m.cur].empty()) m.clipboard = m.hex[m.cur];
          if (m.clipboard && vtest::ClipboardText() != *m.clipboard) {
            return "the clipboard holds \"" + Printable(vtest::ClipboardText()) + "\" instead of \"" +
                   Printable(*m.clipboard) + "\"";
          }
        } else if (std::find(std::begin(kBars), std::end(kBars), a.id) != std::end(kBars)) {
          return Resync(int(std::find(std::begin(kBars), std::end(kBars), a.id) - std::begin(kBars)));
        }
        return "";
      }
      case Kind::Scroll: {
        d->Dispatch(WM_HSCROLL, WPARAM(a.code) | (WPARAM(a.value) << 16), LPARAM(d->GetDlgItem(a.id)));
        vtest::ProcessEvents();
        const int k = int(std::find(std::begin(kBars), std::end(kBars), a.id) - std::begin(kBars));
        m.Scroll(k, a.code, a.value);
        return "";
      }
      case Kind::BarPart:
        vtest::ClickScrollBar(d, a.id, vtest::ScrollPart(a.code));
        return Resync(int(std::find(std::begin(kBars), std::end(kBars), a.id) - std::begin(kBars)));
      case Kind::BarKey: {
        vtest::Focus(d, a.id);
        vtest::Press(kBarKeys[a.code].key);
        if (vtest::FocusedId() != a.id) return "bar " + std::to_string(a.id) + " lost the focus to its key";
        const int k = int(std::find(std::begin(kBars), std::end(kBars), a.id) - std::begin(kBars));
        m.Scroll(k, int(kBarKeys[a.code].code), 0);
        return "";
      }
      case Kind::Drag: {
        std::vector<int> positions;
        for (const POINT& p : a.points) positions.push_back(p.x);
        vtest::DragThumb(d, a.id, positions);
        return Resync(int(std::find(std::begin(kBars), std::end(kBars), a.id) - std::begin(kBars)));
      }
      case Kind::Type:
      case Kind::Paste: {
        const int slot = a.id - IDC_HEX_PALETTE1;
        vtest::Focus(d, a.id);
        if (vtest::FocusedId() != a.id) return "box " + std::to_string(a.id) + " did not take the focus";
        if (a.kind == Kind::Paste) {
          vtest::SetClipboardText(a.text);
          m.clipboard = a.text;
        }
        if (a.code) vtest::Press(vtest::Key::SelectAll);
        if (a.kind == Kind::Type) {
          vtest::Type(a.text);
        } else {
          vtest::Press(vtest::Key::Paste);
        }
        const std::string text = BoxText(slot);
        if (a.code && text != a.text)
          return "box " + std::to_string(a.id) + " reads \"" + Printable(text) + "\" after replacing its text";
        if (!a.code) {
          // The new text is the old one with the typed or pasted text put in
          // at the cursor, over the selection if there is one (an undo can
          // leave one).
          const std::string& old = m.hex[slot];
          bool inserted = false;
          for (size_t k = 0; k <= old.size() && !inserted && text.compare(0, k, old, 0, k) == 0; ++k) {
            if (text.size() < k + a.text.size()) break;
            const size_t tail = text.size() - k - a.text.size();  // what follows the insertion
            if (tail > old.size() - k) continue;
            inserted = text.compare(k, a.text.size(), a.text) == 0 &&
                       text.compare(k + a.text.size(), tail, old, old.size() - tail, tail) == 0;
          }
          if (!inserted) return "box " + std::to_string(a.id) + " reads \"" + Printable(text) + "\" after inserting";
        }
        // Inserting text is always a change the box reports.
        m.Edited(slot, text);
        return "";
      }
      case Kind::Backspace:
      case Kind::CutOrUndo: {
        const int slot = a.id - IDC_HEX_PALETTE1;
        vtest::Focus(d, a.id);
        if (a.kind == Kind::Backspace) {
          for (int i = 0; i < a.value; ++i) vtest::Press(vtest::Key::Backspace);
        } else if (a.code == 0) {
          vtest::Press(vtest::Key::SelectAll);
          vtest::Press(vtest::Key::Cut);
          if (!m.hex[slot].empty()) m.clipboard = m.hex[slot];
        } else {
          vtest::Press(vtest::Key::Undo);
        }
        // A change of the text is reported; when the text stays as it
        // was, the box may still have reported an edit.
        const std::string text = BoxText(slot);
        Model edited = m;
        edited.Edited(slot, text);
        if (text != m.hex[slot] || !Differences(d, m).empty()) m = edited;
        if (a.kind == Kind::CutOrUndo && a.code == 0) {
          if (!text.empty()) return "box " + std::to_string(a.id) + " is not empty after cutting all of it";
          if (m.clipboard && vtest::ClipboardText() != *m.clipboard) return "the cut text is not on the clipboard";
        }
        return "";
      }
      case Kind::RadioKey: {
        vtest::Focus(d, a.id);
        const vtest::Key keys[] = {vtest::Key::Left, vtest::Key::Right, vtest::Key::Up, vtest::Key::Down,
                                   vtest::Key::Space};
        vtest::Press(keys[a.code]);
        // Space clicks the focused button; an arrow key moves to another
        // button of the group and clicks that one, if there is one to move
        // to. Either way the checked button is the one clicked.
        int checkedSlot = -1;
        for (int s = 0; s < SLOT_COUNT; ++s) {
          if (vtest::Checked(d, IDC_RADIO_PALETTE1 + s)) checkedSlot = s;
        }
        if (checkedSlot < 0) return "no radio button checked";
        Model clicked = m;
        clicked.Select(checkedSlot);
        if (a.code == 4 || checkedSlot != m.cur || Differences(d, m) != "") m = clicked;
        return "";
      }
      case Kind::Font:
        if (a.value < 0) {
          vtest::AnswerNextFontDialog("", 0, false, false);
        } else {
          const FontAnswer& f = kFonts[a.value];
          vtest::AnswerNextFontDialog(f.family, f.pixelSize, f.underline, f.strikeOut);
          m.largeText = f.pixelSize >= 24;
        }
        vtest::Click(d, IDC_FONT);
        // The offscreen platform has no window manager to hand the
        // activation back when the font dialog closes; the user's next
        // click on the window does it.
        vtest::Activate(d);
        return "";
      case Kind::Capture: {
        COLORREF taken = RGB(0, 0, 0);
        bool ended = false;
        vtest::OnNextModal([&] {
          CDialog* capture = vtest::InnermostDialog();
          if (capture == nullptr) return;
          for (const POINT& p : a.points) {
            vtest::SetCursor(p.x, p.y);
            vtest::FireTimer(capture, IDT_CAPTURE);
            taken = ScreenPixel(p.x, p.y);
          }
          switch (a.code) {
            case kEnter: {
              // A key takes the pixel under the pointer at the key.
              POINT now;
              ::GetCursorPos(&now);
              taken = ScreenPixel(now.x, now.y);
              vtest::Press(vtest::Key::Enter);
              break;
            }
            case kEscape: vtest::Press(vtest::Key::Escape); break;
            case kLeftRelease: vtest::ReleaseCapturedButton(vtest::Button::Left, 5, 5); break;
            case kRightRelease: vtest::ReleaseCapturedButton(vtest::Button::Right, 5, 5); break;
          }
          ended = vtest::TimerInterval(capture, IDT_CAPTURE) == -1;
          if (!ended) capture->EndDialog(IDCANCEL);
        });
        vtest::Click(d, IDC_SCREENCOLOR);
        if (!ended) return "the capture window did not end";
        if (vtest::InnermostDialog() != nullptr) return "a modal window is still open after the capture";
        if (AfxPlatformState().liveTimers != 0) return "a timer outlived the capture window";
        if (a.code == kEnter || a.code == kLeftRelease) m.Captured(taken);
        return "";
      }
    }
    return "";
  }

  // After a real scroll bar action: either nothing was sent, or the state
  // is that of a scroll from that bar.
  std::string Resync(int k) {
    if (Differences(m_dlg.get(), m_model).empty()) return "";
    std::string why;
    std::optional<Model> after = AfterSomeScroll(m_dlg.get(), m_model, k, &why);
    if (!after) return why;
    m_model = *after;
    return "";
  }

  std::vector<int> m_clickable;
  std::unique_ptr<CMainDlg> m_dlg;
  Model m_model;
};

// Removes chunks of the failing sequence while it still fails, replaying
// each candidate from a fresh dialog; stops when no chunk can go or when the
// replay budget (in actions) is spent.
std::vector<Action> Shorten(Soak& soak, std::vector<Action> failing, long budget, Outcome* last) {
  size_t chunks = 2;
  while (failing.size() >= 2 && budget > 0) {
    const size_t size = (failing.size() + chunks - 1) / chunks;
    bool removed = false;
    for (size_t start = 0; start < failing.size() && budget > 0; start += size) {
      std::vector<Action> candidate(failing.begin(), failing.begin() + long(start));
      candidate.insert(candidate.end(), failing.begin() + long(std::min(start + size, failing.size())), failing.end());
      if (candidate.empty()) continue;
      budget -= long(candidate.size());
      const Outcome o = soak.Run(candidate);
      if (o.failedAt >= 0) {
        failing.assign(candidate.begin(), candidate.begin() + o.failedAt + 1);
        *last = o;
        chunks = std::max<size_t>(chunks - 1, 2);
        removed = true;
        break;
      }
    }
    if (!removed) {
      if (chunks >= failing.size()) break;
      chunks = std::min(chunks * 2, failing.size());
    }
  }
  return failing;
}

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::HoldTimers(true);
    vtest::SetScreen(&Screen());
    vtest::SetCursor(10, 10);
  }
  void TearDown() override { vtest::ResetHooks(); }
};

}  // namespace

TEST_F(SoakTest, RandomUserActionsKeepEveryPromise) {
  const unsigned long long seed = (unsigned long long)EnvNumber("VELORIN_SOAK_SEED", 20240611);
  const long count = EnvNumber("VELORIN_SOAK_ACTIONS", kDefaultActions);

  // Every control with an id, except the two buttons whose modal windows
  // need an answer (they have actions of their own).
  std::vector<int> clickable;
  {
    ResetColorSlots();
    CMainDlg probe;
    ASSERT_TRUE(probe.CreateModeless());
    for (const auto& [id, cls] : vtest::Controls(&probe)) {
      if (id > 0 && id != IDC_FONT && id != IDC_SCREENCOLOR) clickable.push_back(id);
    }
  }
  ASSERT_GT(clickable.size(), 30u);

  const std::vector<Action> actions = MakeActions(seed, count, clickable);
  Soak soak(clickable);
  const Outcome outcome = soak.Run(actions);
  if (outcome.failedAt < 0) {
    SUCCEED() << count << " actions from seed " << seed;
    return;
  }

  Outcome last = outcome;
  std::vector<Action> failing(actions.begin(), actions.begin() + outcome.failedAt + 1);
  failing = Shorten(soak, failing, 400000, &last);
  std::ostringstream os;
  os << "seed " << seed << " (VELORIN_SOAK_SEED=" << seed << "): after action " << outcome.failedAt << ": "
     << outcome.what << "\nshortest failing sequence found (" << failing.size()
     << " actions), failing with: " << last.what << "\n";
  for (size_t i = 0; i < failing.size(); ++i) os << "  " << i << ": " << Describe(failing[i]) << "\n";
  ADD_FAILURE() << os.str();
}
