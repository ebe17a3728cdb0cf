/*
 * Sets up the main dialog and puts colors into its controls. The message map routes menu, scroll,
 * button and edit notifications to handlers that share g_colors, the stored slots, and g_curSlot,
 * the slot being edited. OnInitDialog brings the controls in line with that state before the
 * dialog is used, and resets what an earlier run left in the object. UpdateSliders and
 * SetSlotHexText only show values: a caller that changes a color stores it in g_colors itself.
 */
#include "ui/main/main_dlg.h"

#include <cstdio>
#include <cstring>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "color/hsv.h"
#include "platform/application/winapp.h"
#include "platform/data/menu.h"
#include "platform/services/control_state.h"
#include "platform/session/topmost_support.h"
#include "res/resource.h"
#include "ui/main/about_dlg.h"

// The six hex boxes share OnHexChange, which finds its box by the keyboard focus, and the five
// vision buttons share OnVision, whose redraw reads the checked button. A further box or button
// needs its entry here and a place in the loop or table those handlers search.
BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CONTEXTMENU()
ON_WM_PARENTNOTIFY()
ON_BN_CLICKED(IDC_SHOWTEXT, &CMainDlg::OnShowText)
ON_BN_CLICKED(IDC_FONT, &CMainDlg::OnFont)
ON_BN_CLICKED(IDC_COPY, &CMainDlg::OnCopy)
ON_BN_CLICKED(IDC_TOPMOST, &CMainDlg::OnTopMost)
ON_BN_CLICKED(IDC_SCREENCOLOR, &CMainDlg::OnScreenColor)
ON_BN_CLICKED(IDC_MIDCOLOR, &CMainDlg::OnMidColor)
ON_BN_CLICKED(IDC_ADJUST1, &CMainDlg::OnAdjust1)
ON_BN_CLICKED(IDC_ADJUST2, &CMainDlg::OnAdjust2)
ON_BN_CLICKED(IDC_ADJUST3, &CMainDlg::OnAdjust3)
ON_BN_CLICKED(IDC_VISION_NORMAL, &CMainDlg::OnVision)
ON_BN_CLICKED(IDC_VISION_PROTAN, &CMainDlg::OnVision)
ON_BN_CLICKED(IDC_VISION_DEUTAN, &CMainDlg::OnVision)
ON_BN_CLICKED(IDC_VISION_TRITAN, &CMainDlg::OnVision)
ON_BN_CLICKED(IDC_VISION_EVERYONE, &CMainDlg::OnVision)
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_RADIO_PALETTE1, &CMainDlg::OnPalette1)
ON_BN_CLICKED(IDC_RADIO_PALETTE2, &CMainDlg::OnPalette2)
ON_BN_CLICKED(IDC_RADIO_PALETTE3, &CMainDlg::OnPalette3)
ON_BN_CLICKED(IDC_RADIO_TEXT1, &CMainDlg::OnText1)
ON_BN_CLICKED(IDC_RADIO_TEXT2, &CMainDlg::OnText2)
ON_BN_CLICKED(IDC_RADIO_TEXT3, &CMainDlg::OnText3)
ON_EN_CHANGE(IDC_HEX_PALETTE1, &CMainDlg::OnHexChange)
ON_EN_CHANGE(IDC_HEX_PALETTE2, &CMainDlg::OnHexChange)
ON_EN_CHANGE(IDC_HEX_PALETTE3, &CMainDlg::OnHexChange)
ON_EN_CHANGE(IDC_HEX_TEXT1, &CMainDlg::OnHexChange)
ON_EN_CHANGE(IDC_HEX_TEXT2, &CMainDlg::OnHexChange)
ON_EN_CHANGE(IDC_HEX_TEXT3, &CMainDlg::OnHexChange)
END_MESSAGE_MAP()

CMainDlg::CMainDlg(CWnd* parent)
    : CDialog(IDD_MAIN_DIALOG, parent),
      m_pFont(nullptr),
      m_stripSlot(-1),
      m_stripColor{0, 0, 0},
      m_bandsDrawn(false),
      m_bandInputs{} {
  // Until OnInitDialog fills it, the zero height and weight make IsSampleTextLarge judge the text
  // as normal size and weight.
  std::memset(&m_logFont, 0, sizeof m_logFont);
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

// The dialog owns the font; deleting null does nothing.
CMainDlg::~CMainDlg() { delete m_pFont; }

BOOL CMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // A text that cannot be loaded leaves its item out, and About brings its separator only along
  // with its own item.
  if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
    char text[256];
    sysMenu->AppendMenu(MF_SEPARATOR);
    if (LoadString(IDS_OPEN_PALETTE, text, sizeof text) > 0) sysMenu->AppendMenu(MF_STRING, IDM_OPEN_PALETTE, text);
    if (LoadString(IDS_SAVE_PALETTE, text, sizeof text) > 0) sysMenu->AppendMenu(MF_STRING, IDM_SAVE_PALETTE, text);
    if (LoadString(IDS_ABOUTBOX, text, sizeof text) > 0) {
      sysMenu->AppendMenu(MF_SEPARATOR);
      sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, text);
    }
  }

  SendMessage(WM_SETICON, ICON_BIG, LPARAM(m_hIcon));

  // The current slot and the checked radio button must name the same slot.
  g_curSlot = SLOT_PALETTE1;
  GetDlgItem(IDC_RADIO_PALETTE1)->SendMessage(BM_SETCHECK, BST_CHECKED);

  static const int kScrollBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
  for (int id : kScrollBars) {
    CWnd* bar = GetDlgItem(id);
    bar->SetScrollRange(SB_CTL, 0, 255, TRUE);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE;
    // The highest position a bar reaches is 255 - (page - 1): a page of 1 allows 255, while a page
    // of 10 would stop at 246.
    info.nPage = 1;
    bar->SetScrollInfo(SB_CTL, &info, TRUE);
  }

  const ColorSlot& c = g_colors[SLOT_PALETTE1];
  int h, s, v;
  RgbToHsv(c.red, c.green, c.blue, &h, &s, &v);
  UpdateSliders(IDC_HEX_PALETTE1, c.red, c.green, c.blue, h, s, v, 0);

  // Each write can raise OnHexChange, which ignores it unless a hex box has the focus.
  for (int slot = 0; slot < SLOT_COUNT; ++slot) SetSlotHexText(IDC_HEX_PALETTE1 + slot, slot);

  GetDlgItem(IDC_SHOWTEXT)->SendMessage(BM_SETCHECK, BST_CHECKED);
  GetDlgItem(IDC_VISION_NORMAL)->SendMessage(BM_SETCHECK, BST_CHECKED);
  // A dialog object run again draws its bands afresh.
  m_stripSlot = -1;
  m_bandsDrawn = false;
  for (std::string& text : m_bandTexts) text.clear();
  NameControls();
  RegisterDropTargets();

  // Where the window system keeps no window above the others, the check box
  // says so instead of doing nothing.
  if (!AfxCanKeepWindowsOnTop()) {
    HWND topMost = GetDlgItem(IDC_TOPMOST)->GetSafeHwnd();
    EnableWindow(topMost, FALSE);
    char tip[512];
    if (LoadString(IDS_TOPMOST_UNSUPPORTED, tip, sizeof tip) > 0) SetWindowToolTip(topMost, tip);
  }

  // The sample text is drawn in a fresh context's font until the user picks
  // one; the font dialog starts from its description.
  CWnd* strip = GetDlgItem(IDC_STRIP_RED);
  HDC hdc = ::GetDC(strip->GetSafeHwnd());
  // GetObject copies the description into m_logFont, so it outlives the context released next.
  GetObject(GetCurrentObject(hdc, OBJ_FONT), sizeof m_logFont, &m_logFont);
  ::ReleaseDC(strip->GetSafeHwnd(), hdc);

  // A dialog object run again drops the font its earlier run chose.
  delete m_pFont;
  // Cleared so that the destructor does not delete the same font again.
  m_pFont = nullptr;

  // The previews draw on the first paint; the verdicts, which need the font,
  // are there from the start.
  for (int palette = 0; palette < 3; ++palette) UpdateContrast(palette);
  // TRUE leaves the initial focus to the dialog manager.
  return TRUE;
}

// Takes both notations ready made and converts nothing, so the caller must pass h, s, v that
// belong to r, g, b. OnHexChange passes skipHex 1, because rewriting the box would replace the
// text the user is still typing; editId is then unused.
void CMainDlg::UpdateSliders(int editId, int r, int g, int b, int h, int s, int v, int skipHex) {
  struct BarAndLabel {
    int bar;
    int label;
    int value;
  };
  const BarAndLabel rows[] = {
      {IDC_SB_RED, IDC_NUM_RED, r}, {IDC_SB_GREEN, IDC_NUM_GREEN, g}, {IDC_SB_BLUE, IDC_NUM_BLUE, b},
      {IDC_SB_HUE, IDC_NUM_HUE, h}, {IDC_SB_SAT, IDC_NUM_SAT, s},     {IDC_SB_VAL, IDC_NUM_VAL, v},
  };
  for (const BarAndLabel& row : rows) GetDlgItem(row.bar)->SetScrollPos(SB_CTL, row.value, TRUE);
  char text[256];
  for (const BarAndLabel& row : rows) {
    std::snprintf(text, sizeof text, "%d", row.value);
    GetDlgItem(row.label)->SetWindowText(text);
  }
  if (skipHex != 1) {
    FormatHexColor(text, sizeof text, r, g, b);
    GetDlgItem(editId)->SetWindowText(text);
  }
}

// Shows the stored color, so g_colors must be updated first. With the focus in a hex box, the
// write would be taken for typing and make that box's slot current.
void CMainDlg::SetSlotHexText(int editId, int slot) {
  CWnd* edit = GetDlgItem(editId);
  char text[256];
  const ColorSlot& c = g_colors[slot];
  FormatHexColor(text, sizeof text, c.red, c.green, c.blue);
  edit->SetWindowText(text);
}

void CMainDlg::OnSysCommand(UINT id, LPARAM) {
  // The system uses the low four bits of a command itself, so they are masked off: 0xF012 becomes
  // 0xF010. The IDs compared here must have those bits zero, or they would not match.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  if ((id & 0xFFF0) == IDM_OPEN_PALETTE) return OnOpenPalette();
  if ((id & 0xFFF0) == IDM_SAVE_PALETTE) return OnSavePalette();
  // Commands such as move and close still need the system's own handling.
  Default();
}

HCURSOR CMainDlg::OnQueryDragIcon() { return m_hIcon; }

// Left empty in place of CDialog::OnOK, which would end the dialog.
void CMainDlg::OnOK() {
  // Enter must not close the window.
}
