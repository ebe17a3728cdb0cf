// Palette files: the six colors saved as a GIMP palette (or CSS custom
// properties) and read back from any GIMP palette, through the system menu.
#include <cstdio>
#include <string>

#include "color/color_slot.h"
#include "color/gimp_palette.h"
#include "platform/application/winapp.h"
#include "platform/dialogs/filedialog.h"
#include "platform/services/file_access.h"
#include "platform/services/message_box.h"
#include "res/palette_names.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

namespace {

// Larger files are refused before they are read: a palette of the six
// colors takes a few hundred bytes, GIMP's largest shipped ones some tens of
// kilobytes.
constexpr std::size_t kMaxPaletteBytes = 1024 * 1024;

std::string LoadText(UINT id) {
  char text[512];
  return LoadString(id, text, sizeof text) > 0 ? std::string(text) : std::string();
}

// The string table's message with the file's name and a line number or a
// reason (%1$s, then %2$d or %2$s).
std::string Message(UINT id, const std::string& file, int line) {
  char text[2048];
  std::snprintf(text, sizeof text, LoadText(id).c_str(), file.c_str(), line);
  return text;
}
std::string Message(UINT id, const std::string& file, const std::string& reason) {
  char text[2048];
  std::snprintf(text, sizeof text, LoadText(id).c_str(), file.c_str(), reason.c_str());
  return text;
}

}  // namespace

void CMainDlg::OnOpenPalette() {
  CFileDialog dialog(TRUE, nullptr, nullptr, 0, LoadText(IDS_PALETTE_OPEN_FILTER).c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  std::string bytes, reason, error;
  switch (AfxReadWholeFile(path.c_str(), kMaxPaletteBytes, &bytes, &reason)) {
    case FileFailure::None: break;
    case FileFailure::TooLarge: error = Message(IDS_PALETTE_TOO_LARGE, path, 0); break;
    case FileFailure::NotAFile: error = Message(IDS_PALETTE_UNREADABLE, path, LoadText(IDS_FILE_NOT_REGULAR)); break;
    case FileFailure::System: error = Message(IDS_PALETTE_UNREADABLE, path, reason); break;
  }
  if (error.empty()) {
    const PaletteReadResult palette = ReadGimpPalette(bytes);
    switch (palette.error) {
      case PaletteError::None: {
        if (palette.entries.empty()) {
          error = Message(IDS_PALETTE_NO_COLORS, path, 0);
          break;
        }
        // All six at once, and only once the whole file has been read.
        ColorSlot slots[SLOT_COUNT];
        for (int s = 0; s < SLOT_COUNT; ++s) slots[s] = g_colors[s];
        AssignPaletteToSlots(palette.entries, g_paletteSlotNames, slots);
        for (int s = 0; s < SLOT_COUNT; ++s) g_colors[s] = slots[s];
        ShowAllSlots();
        return;
      }
      case PaletteError::NotPalette: error = Message(IDS_PALETTE_NOT_PALETTE, path, palette.line); break;
      case PaletteError::BadLine: error = Message(IDS_PALETTE_BAD_LINE, path, palette.line); break;
      case PaletteError::ChannelOutside: error = Message(IDS_PALETTE_CHANNEL_OUTSIDE, path, palette.line); break;
    }
  }
  MessageBox(GetSafeHwnd(), error.c_str(), nullptr, MB_OK | MB_ICONERROR);
}

void CMainDlg::OnSavePalette() {
  CFileDialog dialog(FALSE, "gpl", LoadText(IDS_PALETTE_DEFAULT_NAME).c_str(), 0,
                     LoadText(IDS_PALETTE_SAVE_FILTER).c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  // The name's extension decides, else the file type chosen.
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  const bool css = ext == ".css" || (ext != ".gpl" && dialog.GetFilterIndex() == 2);
  const std::string content =
      css ? WriteCssProperties(g_colors) : WriteGimpPalette("Velorin", g_colors, g_paletteSlotNames);
  std::string reason;
  switch (AfxWriteFileAtomically(path.c_str(), content, &reason)) {
    case FileFailure::None: return;
    case FileFailure::NotAFile: reason = LoadText(IDS_FILE_NOT_REGULAR); break;
    case FileFailure::TooLarge:
    case FileFailure::System: break;
  }
  const std::string error = Message(IDS_PALETTE_SAVE_FAILED, path, reason);
  MessageBox(GetSafeHwnd(), error.c_str(), nullptr, MB_OK | MB_ICONERROR);
}

// As after a pick: the current slot in the bars, labels and strips, every
// hex box, and every preview with its contrast label.
void CMainDlg::ShowAllSlots() {
  TakeFocusFromHexBoxes(g_curSlot);
  for (int slot = 0; slot < SLOT_COUNT; ++slot) SetSlotHexText(IDC_HEX_PALETTE1 + slot, slot);
  ShowSlot(g_curSlot);
  for (int palette = 0; palette < 3; ++palette) DrawPreview(IDC_PREVIEW1 + palette, palette);
}
