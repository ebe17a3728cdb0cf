// Dialog templates. Texts are code page 932 (this file is compiled with that
// execution character set).
#include "res/dialogs.h"

#include "platform/base/winstyle.h"
#include "res/resource.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// By the Windows convention a WS_GROUP control opens a group that runs to the next such control,
// and an auto radio button clears the others in its group. This style has no WS_GROUP, so the
// control listed before the radios decides which of them belong together.
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = kChild | BS_PUSHBUTTON | WS_TABSTOP;
// The box opens the group for the radios listed after it: the six slot radios in the main dialog's
// first box, ended by the second box, and the five vision radios in its last.
constexpr DWORD kGroup = kChild | BS_GROUPBOX | WS_GROUP;
// ES_AUTOHSCROLL lets the text scroll once it outgrows the box; without it an edit box takes no
// more characters than fit its width.
constexpr DWORD kEdit = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kScroll = kChild | SBS_HORZ | WS_TABSTOP;
constexpr DWORD kBox = kChild | SS_OWNERDRAW;
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
// Keeps the right edge of a number in place as it grows from one digit to three. The main dialog
// gets the same effect from kLabel with WS_EX_RIGHT.
constexpr DWORD kRightLabel = kChild | SS_RIGHT | WS_GROUP;

constexpr auto B = ControlClass::Button;
constexpr auto E = ControlClass::Edit;
constexpr auto S = ControlClass::Static;
constexpr auto SB = ControlClass::ScrollBar;

// The name is stored as code page 932 bytes; built with another execution character set, the same
// characters would become different bytes and no longer read as this face.
const char kDialogFace[] = "ＭＳ Ｐゴシック";

// A row gives class, id, text, left, top, width, height, style and extended style. Row order is
// Tab order: after the red bar come the six hex boxes and the show-text check box, then the green
// bar. Id -1 repeats, so GetDlgItem cannot tell those controls apart. Move a channel's parts
// together: for red, the strip spans 138 to 145 down, the bar 146 to 157 and the band 158 to 162,
// with green 26 lower. Strip and band both run from 47 to 142 across, inside the bar's 37 to 151.
const DialogItem kMainItems[] = {
    {B, -1, "ビュー", 6, 3, 297, 116, kGroup, 0},
    {B, IDC_RADIO_PALETTE1, "パレット1", 15, 66, 42, 10, kRadio, 0},
    {B, IDC_RADIO_TEXT1, "テキスト1", 15, 83, 43, 10, kRadio, 0},
    {B, IDC_RADIO_PALETTE2, "パレット2", 112, 66, 42, 10, kRadio, 0},
    {B, IDC_RADIO_TEXT2, "テキスト2", 112, 83, 43, 10, kRadio, 0},
    {B, IDC_RADIO_PALETTE3, "パレット3", 209, 66, 42, 10, kRadio, 0},
    {B, IDC_RADIO_TEXT3, "テキスト3", 209, 83, 43, 10, kRadio, 0},
    {B, -1, "セッティング", 6, 126, 297, 92, kGroup, 0},
    {SB, IDC_SB_RED, "", 37, 146, 114, 11, kScroll, 0},
    {S, IDC_PREVIEW1, "", 14, 15, 88, 43, kBox, WS_EX_STATICEDGE},
    {S, IDC_PREVIEW2, "", 110, 15, 88, 43, kBox, WS_EX_STATICEDGE},
    {S, IDC_PREVIEW3, "", 206, 15, 88, 43, kBox, WS_EX_STATICEDGE},
    {E, IDC_HEX_PALETTE1, "", 61, 64, 38, 14, kEdit, 0},
    {E, IDC_HEX_TEXT1, "", 61, 81, 38, 14, kEdit, 0},
    {E, IDC_HEX_PALETTE2, "", 155, 64, 38, 14, kEdit, 0},
    {E, IDC_HEX_TEXT2, "", 155, 81, 38, 14, kEdit, 0},
    {E, IDC_HEX_PALETTE3, "", 253, 64, 38, 14, kEdit, 0},
    {E, IDC_HEX_TEXT3, "", 253, 81, 38, 14, kEdit, 0},
    {S, -1, "Red", 19, 138, 12, 8, kLabel, 0},
    {S, IDC_NUM_RED, "0", 19, 149, 15, 8, kLabel, WS_EX_RIGHT},
    {B, IDC_SHOWTEXT, "テキストの表示", 173, 102, 61, 10, kCheck, 0},
    {S, IDC_STRIP_RED, "", 47, 138, 95, 7, kBox, WS_EX_STATICEDGE},
    {SB, IDC_SB_GREEN, "", 37, 172, 114, 11, kScroll, 0},
    {S, -1, "Green", 13, 164, 18, 8, kLabel, 0},
    {S, IDC_NUM_GREEN, "0", 19, 175, 15, 8, kLabel, WS_EX_RIGHT},
    {S, IDC_STRIP_GREEN, "", 47, 164, 95, 7, kBox, WS_EX_STATICEDGE},
    {SB, IDC_SB_BLUE, "", 37, 198, 114, 11, kScroll, 0},
    {S, -1, "Blue", 17, 190, 14, 8, kLabel, 0},
    {S, IDC_NUM_BLUE, "0", 19, 201, 15, 8, kLabel, WS_EX_RIGHT},
    {S, IDC_STRIP_BLUE, "", 47, 190, 95, 7, kBox, WS_EX_STATICEDGE},
    {SB, IDC_SB_HUE, "", 182, 146, 114, 11, kScroll, 0},
    {S, -1, "Hue", 164, 138, 12, 8, kLabel, 0},
    {S, IDC_NUM_HUE, "0", 164, 149, 15, 8, kLabel, WS_EX_RIGHT},
    {S, IDC_STRIP_HUE, "", 192, 138, 95, 7, kBox, WS_EX_STATICEDGE},
    {SB, IDC_SB_SAT, "", 182, 172, 114, 11, kScroll, 0},
    {S, -1, "Sat", 165, 164, 11, 8, kLabel, 0},
    {S, IDC_NUM_SAT, "0", 164, 175, 15, 8, kLabel, WS_EX_RIGHT},
    {S, IDC_STRIP_SAT, "", 192, 164, 95, 7, kBox, WS_EX_STATICEDGE},
    {SB, IDC_SB_VAL, "", 182, 198, 114, 11, kScroll, 0},
    {S, -1, "Val", 165, 190, 11, 8, kLabel, 0},
    {S, IDC_NUM_VAL, "0", 164, 201, 15, 8, kLabel, WS_EX_RIGHT},
    {S, IDC_STRIP_VAL, "", 192, 190, 95, 7, kBox, WS_EX_STATICEDGE},
    {B, IDC_COPY, "コピー", 10, 100, 34, 14, kPush, 0},
    {B, IDC_FONT, "フォント", 47, 100, 34, 14, kPush, 0},
    {B, IDC_SCREENCOLOR, "画面の色", 84, 100, 34, 14, kPush, 0},
    {B, IDC_TOPMOST, "常に手前に表示", 235, 102, 63, 10, kCheck, 0},
    {B, IDC_MIDCOLOR, "中間色", 121, 100, 34, 14, kPush, 0},
    // Each palette's contrast, under its preview's column; after every other
    // control, so that Tab reaches the buttons last.
    {B, -1, "コントラスト", 6, 222, 297, 28, kGroup, 0},
    {S, IDC_CONTRAST1, "", 14, 234, 56, 10, kLabel, 0},
    {B, IDC_ADJUST1, "調整", 74, 232, 28, 14, kPush, 0},
    {S, IDC_CONTRAST2, "", 110, 234, 56, 10, kLabel, 0},
    {B, IDC_ADJUST2, "調整", 170, 232, 28, 14, kPush, 0},
    {S, IDC_CONTRAST3, "", 206, 234, 56, 10, kLabel, 0},
    {B, IDC_ADJUST3, "調整", 266, 232, 28, 14, kPush, 0},
    // How the previews, verdicts and bands see the colors: normal vision or
    // one of the three dichromacies, or all four at once.
    {B, -1, "見え方", 6, 254, 297, 26, kGroup, 0},
    {B, IDC_VISION_NORMAL, "通常", 15, 266, 40, 10, kRadio, 0},
    {B, IDC_VISION_PROTAN, "P型 (1型)", 62, 266, 50, 10, kRadio, 0},
    {B, IDC_VISION_DEUTAN, "D型 (2型)", 119, 266, 50, 10, kRadio, 0},
    {B, IDC_VISION_TRITAN, "T型 (3型)", 176, 266, 50, 10, kRadio, 0},
    {B, IDC_VISION_EVERYONE, "全員", 233, 266, 40, 10, kRadio, 0},
    // Under each bar, where its positions pass: over exactly the columns of
    // the strip above.
    {S, IDC_BAND_RED, "", 47, 158, 95, 4, kBox, WS_EX_STATICEDGE},
    {S, IDC_BAND_GREEN, "", 47, 184, 95, 4, kBox, WS_EX_STATICEDGE},
    {S, IDC_BAND_BLUE, "", 47, 210, 95, 4, kBox, WS_EX_STATICEDGE},
    {S, IDC_BAND_HUE, "", 192, 158, 95, 4, kBox, WS_EX_STATICEDGE},
    {S, IDC_BAND_SAT, "", 192, 184, 95, 4, kBox, WS_EX_STATICEDGE},
    {S, IDC_BAND_VAL, "", 192, 210, 95, 4, kBox, WS_EX_STATICEDGE},
};

// The icon row alone has a tenth value, the icon to show: IDR_MAINFRAME, the id that g_mainIcon
// carries. SS_NOPREFIX makes an ampersand in the version line a plain character instead of an
// access-key mark.
const DialogItem kAboutItems[] = {
    {S, -1, "", 15, 10, 20, 20, kChild | SS_ICON, 0, IDR_MAINFRAME},
    {S, -1, "Velorin Version 1.34", 40, 10, 119, 8, kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0},
    {S, -1, "テキストと背景の色合わせツール", 40, 25, 119, 8, kChild | SS_LEFT | WS_GROUP, 0},
    {B, IDOK, "OK", 178, 7, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
};

// Some ids here also occur in the main dialog: 1201 is IDC_ZOOM here and IDC_PREVIEW1 there. That
// works because GetDlgItem searches one dialog's controls, so it must be called on the right
// window. No row is a button or has WS_TABSTOP; the two hint lines tell the user which keys and
// clicks confirm or cancel, so they must change with that handling.
const DialogItem kCaptureItems[] = {
    {S, IDC_ZOOM, "", 7, 7, 118, 137, kBox, WS_EX_STATICEDGE},
    {S, -1, "Red：", 146, 25, 16, 8, kRightLabel, 0},
    {S, -1, "Green：", 137, 41, 25, 8, kRightLabel, 0},
    {S, -1, "Blue：", 144, 57, 18, 8, kRightLabel, 0},
    {S, IDC_CAP_RED, "0", 169, 25, 14, 8, kRightLabel, 0},
    {S, IDC_CAP_GREEN, "0", 169, 41, 14, 8, kRightLabel, 0},
    {S, IDC_CAP_BLUE, "0", 169, 57, 14, 8, kRightLabel, 0},
    {S, IDC_SAMPLE, "", 195, 23, 39, 42, kBox, WS_EX_STATICEDGE},
    {S, -1, "x", 188, 133, 8, 8, kLabel, 0},
    {S, -1, "y", 223, 133, 8, 8, kLabel, 0},
    {S, IDC_CAP_Y, "0", 231, 133, 17, 8, kRightLabel, 0},
    {S, IDC_CAP_X, "0", 193, 133, 19, 8, kRightLabel, 0},
    {S, -1, "キャンセル：右クリック、ESC", 146, 105, 82, 8, kLabel, 0},
    {S, -1, "決定：左クリック、Enter", 154, 85, 67, 8, kLabel, 0},
    {S, IDC_CAP_HEX, "0", 199, 69, 32, 8, kLabel, 0},
};

}  // namespace

// The size has to hold the rows: the group boxes reach 303 across and 280 down, within 311 by 286,
// so a control added below them needs a larger height. By the Windows convention these are dialog
// units, scaled by the font that DS_SETFONT brings in, so another face or point size resizes the
// whole layout.
const DialogTemplate g_mainDialogTemplate = {
    IDD_MAIN_DIALOG,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    WS_EX_APPWINDOW,
    0,
    0,
    311,
    286,
    "Velorin",
    9,
    kDialogFace,
    kMainItems,
};

// A const at namespace scope is local to its file by default; the extern declarations in
// res/dialogs.h, included above, are what let the resource set link to the three templates.
const DialogTemplate g_aboutDialogTemplate = {
    IDD_ABOUTBOX,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    0,
    235,
    55,
    "Velorinのﾊﾞｰｼﾞｮﾝ情報",
    9,
    kDialogFace,
    kAboutItems,
};

// Without WS_CAPTION this window has no title bar, unlike the other two. The zoom box ends at 7 +
// 137 = 144, which leaves a margin of 7 in the height of 151.
const DialogTemplate g_captureDialogTemplate = {
    IDD_CAPTURE,   WS_POPUP | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 255, 151, "", 9, kDialogFace,
    kCaptureItems,
};
