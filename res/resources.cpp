// The string table, the version record and the resource set that hands all
// resources to the platform layer.
#include "res/resources.h"

#include "res/resource.h"

namespace {

const StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "Velorin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    {IDS_SCREEN_UNREADABLE,
     "このデスクトップでは、プログラムが画面を読み取ることが許可されていないため、画面の色を取得できません。"},
    {IDS_SCREEN_PICK_FAILED, "画面の色を取得できませんでした。"},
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
    {IDS_DESKTOP_WAIT, "デスクトップの応答を待っています"},
    {IDS_DESKTOP_WAIT_CANCEL, "キャンセル"},
};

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
