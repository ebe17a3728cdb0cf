// The main dialog: six color slots edited with scroll bars and hex boxes,
// three previews, and the command buttons.
#pragma once

#include <string>

#include "color/color_slot.h"
#include "color/css_notation.h"
#include "color/vision.h"
#include "platform/dialogs/dialog.h"
#include "platform/window/dc.h"
#include "platform/window/drag_drop.h"

// Colors are dropped on its previews, hex boxes and radio buttons.
class CMainDlg : public CDialog, private COleDropTarget {
 public:
  explicit CMainDlg(CWnd* parent = nullptr);
  ~CMainDlg() override;

  // Puts a color into the six scroll bars and number labels and, unless
  // skipHex is 1, its #RRGGBB code into hex box editId. All values 0..255.
  void UpdateSliders(int editId, int r, int g, int b, int h, int s, int v, int skipHex);
  // Writes the code of g_colors[slot] into hex box editId.
  void SetSlotHexText(int editId, int slot);
  // Puts a dropped color into a slot and makes it the current one.
  void DropColor(int slot, int r, int g, int b);

  // Rendering
  void DrawPreview(int ctrlId, int palette);
  void DrawStrips(int slot);
  // Redraws the pass bands under the bars for the color the strips show,
  // against its palette's other color; unless `always`, only when anything
  // they depend on changed since they were drawn.
  void DrawBands(bool always);
  // Writes palette 0..2's contrast ratio and verdict for the font in use into
  // its label.
  void UpdateContrast(int palette);
  // Tells assistive technology palette 0..2's colors and contrast label, as
  // its preview's description.
  void DescribePreview(int palette);

  // The vision the previews, verdicts and bands are for: the checked one of
  // the vision radio buttons.
  Vision VisionInUse();

  const LOGFONT& SampleLogFont() const { return m_logFont; }
  const CFont* SampleFont() const { return m_pFont; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OnSysCommand(UINT id, LPARAM param);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnShowText();
  void OnFont();

  // Slot selection and scrolling (ui/main/slot_editing.cpp)
  void OnPalette1();
  void OnPalette2();
  void OnPalette3();
  void OnText1();
  void OnText2();
  void OnText3();
  void OnHScroll(UINT code, UINT thumbPos, CScrollBar* scrollBar);
  // Hex boxes (ui/main/hex_editing.cpp)
  void OnHexChange();
  // Commands (ui/main/commands.cpp)
  void OnCopy();
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnParentNotify(UINT event, LPARAM point);
  void OnTopMost();
  void OnMidColor();
  // Palette files (ui/main/palette_files.cpp)
  void OnOpenPalette();
  void OnSavePalette();
  // Contrast row (ui/main/contrast.cpp)
  void OnAdjust1();
  void OnAdjust2();
  void OnAdjust3();
  void OnVision();
  // Screen color (ui/capture/screen_color.cpp)
  void OnScreenColor();

  DECLARE_MESSAGE_MAP()

 private:
  // Puts a slot's stored color into the bars, labels, its hex box and the
  // strips.
  void ShowSlot(int slot);
  // Puts code page 932 text on the clipboard; the clipboard keeps what it
  // had when it cannot be opened or memory runs out.
  void CopyText(const std::string& text);
  void SelectSlot(int slot);
  // Shows all six slots anew after they changed together.
  void ShowAllSlots();
  // Before the program writes hex boxes: a hex box with the focus gives it
  // to `slot`'s radio button, so that the writes do not read as typing.
  void TakeFocusFromHexBoxes(int slot);
  // Dropped colors (ui/main/color_drop.cpp).
  void RegisterDropTargets();
  DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  // The slot a control takes a dropped color for, -1 for none.
  static int DropSlotOf(CWnd* wnd);
  // The color a drag carries: application/x-color of exactly eight bytes
  // first, else text that is a color.
  static ColorText DroppedColor(COleDataObject* data, int* r, int* g, int* b);
  // Names the controls for assistive technology (ui/main/accessible_names.cpp).
  void NameControls();
  // Whether the sample font counts as large text for the contrast verdict.
  bool IsSampleTextLarge() const;
  void Adjust(int palette);

  // What the bands were last drawn for.
  struct BandInputs {
    ColorSlot color;
    ColorSlot other;
    Vision vision;
    bool largeText;
  };

  HICON m_hIcon;
  CFont* m_pFont;
  LOGFONT m_logFont;
  // The slot and color the strips last showed: -1 before the first drawing.
  int m_stripSlot;
  ColorSlot m_stripColor;
  bool m_bandsDrawn;
  BandInputs m_bandInputs;
  std::string m_bandTexts[6];
};
