// The string table, the version record and the resource set that hands all
// resources to the platform layer.
#include "res/resources.h"

#include "res/resource.h"

namespace {

constexpr StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "Velorin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    {IDS_SCREEN_UNREADABLE,
     "このデスクトップでは、プログラムが画面を読み取ることが許可されていないため、画面の色を取得できません。"},
    {IDS_SCREEN_PICK_FAILED, "画面の色を取得できませんでした。"},
    {IDS_DROP_TRANSLUCENT, "半透明の色はドロップできません。色のスロットは不透明な色だけを保持します。"},
    {IDS_TOPMOST_UNSUPPORTED, "このウィンドウシステムでは、ウィンドウを常に手前に表示できません。"},
    {IDS_CHANNEL_RED, "Red"},
    {IDS_CHANNEL_GREEN, "Green"},
    {IDS_CHANNEL_BLUE, "Blue"},
    {IDS_CHANNEL_HUE, "Hue"},
    {IDS_CHANNEL_SAT, "Sat"},
    {IDS_CHANNEL_VAL, "Val"},
    {IDS_STRIP_NAME, "%s のグラデーション"},
    {IDS_PREVIEW_NAME, "ビュー %d"},
    {IDS_ADJUST_DESCRIPTION, "パレット%d の文字色を AA に調整"},
    {IDS_PREVIEW_DESCRIPTION, "背景 %s、文字 %s、%s"},
    {IDS_CONTRAST, "%d.%02d:1 %s"},
    {IDS_VERDICT_AAA, "AAA"},
    {IDS_VERDICT_AA, "AA"},
    {IDS_VERDICT_FAIL, "不可"},
    {IDS_CAPTURE_NAME, "画面の色"},
    // The visions as the contrast texts name them.
    {IDS_VISION_NORMAL, "通常"},
    {IDS_VISION_PROTAN, "P型"},
    {IDS_VISION_DEUTAN, "D型"},
    {IDS_VISION_TRITAN, "T型"},
    {IDS_VISION_EVERYONE, "全員"},
    // A palette's contrast for both: vision, ratio and verdict, twice.
    {IDS_CONTRAST_BOTH, "%s %s、%s %s"},
    // The same for all four visions at once.
    {IDS_CONTRAST_EVERYONE, "%s %s、%s %s、%s %s、%s %s"},
    // A preview's description and the vision it shows.
    {IDS_PREVIEW_VISION, "%s、%sの見え方"},
    // A band's name from its bar's, and its description: the bar's values
    // that pass AA, then AAA.
    {IDS_BAND_NAME, "%s の合否"},
    {IDS_BAND_RANGES, "AA %s、AAA %s"},
    {IDS_BAND_NONE, "なし"},
    {IDS_BAND_RANGE, "%d～%d"},
    {IDS_BAND_RANGE_JOIN, "・"},
    {IDS_OPEN_PALETTE, "パレットを開く(&O)..."},
    {IDS_SAVE_PALETTE, "パレットを保存(&S)..."},
    {IDS_PALETTE_OPEN_FILTER, "GIMP パレット (*.gpl)|*.gpl|すべてのファイル (*)|*||"},
    {IDS_PALETTE_SAVE_FILTER, "GIMP パレット (*.gpl)|*.gpl|CSS カスタムプロパティ (*.css)|*.css||"},
    {IDS_PALETTE_DEFAULT_NAME, "velorin.gpl"},
    // %1$s: the file; %2$d: its line.
    {IDS_PALETTE_NOT_PALETTE, "%1$s の %2$d 行目: GIMP パレットのファイルではありません。色は変わりません。"},
    {IDS_PALETTE_BAD_LINE, "%1$s の %2$d 行目: 赤・緑・青の 3 つの数として読めません。色は変わりません。"},
    {IDS_PALETTE_CHANNEL_OUTSIDE, "%1$s の %2$d 行目: 0 から 255 の範囲を超える値があります。色は変わりません。"},
    {IDS_PALETTE_TOO_LARGE, "%1$s: 1 MB を超えるファイルは開けません。色は変わりません。"},
    {IDS_PALETTE_NO_COLORS, "%1$s: パレットに色がありません。色は変わりません。"},
    {IDS_FILE_NOT_REGULAR, "通常のファイルではありません。"},
    // %1$s: the file; %2$s: the reason, as the system words it.
    {IDS_PALETTE_UNREADABLE, "%1$s を読み込めませんでした。色は変わりません。\n%2$s"},
    {IDS_PALETTE_SAVE_FAILED, "%1$s に保存できませんでした。ファイルは変わりません。\n%2$s"},
    {IDS_DESKTOP_WAIT, "デスクトップの応答を待っています"},
    {IDS_DESKTOP_WAIT_CANCEL, "キャンセル"},
};

// A string is looked up by its id: two entries with one id would hide one.
constexpr bool IdsAreUnique() {
  for (const StringEntry& a : kStrings) {
    int seen = 0;
    for (const StringEntry& b : kStrings) seen += a.id == b.id ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(IdsAreUnique(), "two strings share an id");

const DialogTemplate* const kDialogs[] = {
    &g_aboutDialogTemplate,
    &g_mainDialogTemplate,
    &g_captureDialogTemplate,
};

}  // namespace

const VersionInfo g_versionInfo = {
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    0x0411,
    "Velorin",
    "テキストと背景の色合わせツール",
    "Velorin",
    "Copyright (C) 2026 Velorin developers",
};

const ResourceSet& VelorinResources() {
  static const ResourceSet set = {kDialogs, kStrings, std::span<const IconGroup>(&g_mainIcon, 1), &g_versionInfo};
  return set;
}
