// Arbitrary bytes typed and pasted into the hex boxes of the real main
// dialog on the offscreen platform. After every input into a box, its slot
// holds the read-back of the box's own text, no slot ever leaves 0..255,
// that slot is the current one with its radio button alone checked, and no
// other slot changed.
//
// An input is a list of operations. Each starts with a byte choosing the
// box (byte % 6) and the operation (byte / 6 % kOperations); operations that
// carry text take a length byte (% 16) and that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "color/hsv.h"
#include "platform/data/platform_state.h"
#include "platform/testing/testing.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/reset_colors.h"
#include "ui/main/main_dlg.h"

namespace {

enum Operation {
  kType,              // focus the box, type at the cursor
  kReplaceByTyping,   // focus the box, select all, type
  kPaste,             // focus the box, paste code page 932 bytes at the cursor
  kReplaceByPasting,  // focus the box, select all, paste
  kPasteUtf8,         // focus the box, paste the bytes read as UTF-8
  kBackspace,         // focus the box, delete before the cursor (1..4 times)
  kCursorLeft,        // focus the box, move the cursor left (1..4 times)
  kCutAll,            // focus the box, select all, cut
  kUndo,              // focus the box, undo the last edit
  kOperations
};

CMainDlg* g_dlg = nullptr;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Done() const { return at >= size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Text() {
    const std::size_t n = std::min<std::size_t>(Byte() % 16, size - std::min(at, size));
    std::string t(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return t;
  }
};

std::string BoxText(int slot) {
  std::string text;
  g_dlg->GetDlgItem(IDC_HEX_PALETTE1 + slot)->GetWindowText(text);
  return text;
}

[[noreturn]] void Fail(const char* what, int slot, const std::string& text) {
  std::fprintf(stderr, "hex box %d: %s; box text (%zu bytes):", IDC_HEX_PALETTE1 + slot, what, text.size());
  for (unsigned char c : text) std::fprintf(stderr, " %02X", c);
  const ColorSlot& c = g_colors[slot];
  std::fprintf(stderr, "\n  slot %d holds %d, %d, %d; current slot %d\n", slot, c.red, c.green, c.blue, g_curSlot);
  std::abort();
}

bool Same(const ColorSlot& a, const ColorSlot& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The dialog as the start-up leaves it, with palette 1's background
// current; the boxes show the start-up colors.
void Reset() {
  ResetColorSlots();
  vtest::Click(g_dlg, IDC_RADIO_PALETTE1);  // takes the focus away from the boxes
  for (int slot = 0; slot < SLOT_COUNT; ++slot) g_dlg->SetSlotHexText(IDC_HEX_PALETTE1 + slot, slot);
}

void Check(int slot, const std::string& textBefore, const ColorSlot (&before)[SLOT_COUNT], int curBefore) {
  const std::string text = BoxText(slot);
  const bool edited = text != textBefore || g_curSlot != curBefore ||
                      !std::equal(std::begin(before), std::end(before), std::begin(g_colors), Same);
  int checked = 0;
  for (int k = 0; k < SLOT_COUNT; ++k) checked += vtest::Checked(g_dlg, IDC_RADIO_PALETTE1 + k);
  if (checked != 1) Fail("not exactly one radio button checked", slot, text);
  if (!vtest::Checked(g_dlg, IDC_RADIO_PALETTE1 + g_curSlot))
    Fail("the checked radio is not the current slot's", slot, text);
  if (g_curSlot < 0 || g_curSlot >= SLOT_COUNT) Fail("current slot outside 0..5", slot, text);
  for (int k = 0; k < SLOT_COUNT; ++k) {
    if (k != slot && !Same(g_colors[k], before[k])) Fail("another slot changed", slot, text);
    for (int c : {g_colors[k].red, g_colors[k].green, g_colors[k].blue}) {
      if (c < 0 || c > 255) Fail("a slot left 0..255", k, BoxText(k));
    }
  }
  if (!edited) return;  // no change was reported, and nothing changed

  if (g_curSlot != slot) Fail("the edited slot did not become current", slot, text);
  int r, g, b;
  ParseHexText(text.c_str(), &r, &g, &b);
  if (!Same(g_colors[slot], ColorSlot{r, g, b})) Fail("slot differs from the box's read-back", slot, text);
  // The numbers and bars show the stored color, each within 0..255.
  int h, s, v;
  RgbToHsv(r, g, b, &h, &s, &v);
  const int labels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};
  const int bars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
  const int values[] = {r, g, b, h, s, v};
  for (int k = 0; k < 6; ++k) {
    if (values[k] < 0 || values[k] > 255) Fail("a channel or its HSV outside 0..255", slot, text);
    if (vtest::Text(g_dlg, labels[k]) != std::to_string(values[k])) Fail("a number label disagrees", slot, text);
    if (vtest::ScrollPos(g_dlg, bars[k]) != values[k]) Fail("a bar disagrees", slot, text);
  }
  if (AfxPlatformState().liveDCs != 0 || AfxPlatformState().livePens != 0) Fail("a DC or pen was kept", slot, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vtest::StartOffscreen(*argc, *argv);
  AfxSetResourceSet(&VelorinResources());
  g_dlg = new CMainDlg;  // lives as long as the process
  g_dlg->CreateModeless();
  vtest::Activate(g_dlg);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reset();
  Input in{data, size};
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    const int slot = op % SLOT_COUNT;
    const int operation = op / SLOT_COUNT % kOperations;

    ColorSlot before[SLOT_COUNT];
    std::copy(std::begin(g_colors), std::end(g_colors), std::begin(before));
    const int curBefore = g_curSlot;
    vtest::Focus(g_dlg, IDC_HEX_PALETTE1 + slot);
    const std::string textBefore = BoxText(slot);
    switch (operation) {
      case kType: vtest::Type(in.Text()); break;
      case kReplaceByTyping:
        vtest::Press(vtest::Key::SelectAll);
        vtest::Type(in.Text());
        break;
      case kPaste:
        vtest::SetClipboardText(in.Text());
        vtest::Press(vtest::Key::Paste);
        break;
      case kReplaceByPasting:
        vtest::SetClipboardText(in.Text());
        vtest::Press(vtest::Key::SelectAll);
        vtest::Press(vtest::Key::Paste);
        break;
      case kPasteUtf8:
        vtest::SetClipboardUtf8(in.Text());
        vtest::Press(vtest::Key::Paste);
        break;
      case kCutAll:
        vtest::Press(vtest::Key::SelectAll);
        vtest::Press(vtest::Key::Cut);
        break;
      case kUndo: vtest::Press(vtest::Key::Undo); break;
      case kBackspace:
      case kCursorLeft: {
        const int times = 1 + in.Byte() % 4;
        for (int i = 0; i < times; ++i) {
          vtest::Press(operation == kBackspace ? vtest::Key::Backspace : vtest::Key::Left);
        }
        break;
      }
    }
    Check(slot, textBefore, before, curBefore);
  }
  return 0;
}
