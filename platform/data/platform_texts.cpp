/*
 * Holds constant text tables and hands out references and spans into them, which stay valid for
 * the whole run. PlatformString uses the enum's value as a row number, so the first table must
 * keep the enum's order.
 */
#include "platform/data/private/platform_texts.h"

#include <cstddef>

namespace {

constexpr PlatformText kTexts[] = {
    {nullptr, "移動(&M)"},
    {nullptr, "閉じる(&C)\tAlt+F4"},
    {"&Color", "色(&C)"},
    {nullptr, "あぁアァ亜宇"},
    // The English names are the toolkit's own labels for the same lists.
    {"Font", "フォント名"},
    {"Font style", "スタイル"},
    {"Size", "サイズ"},
    {"Sample", "サンプル"},
};
// The last id has the value 7 and the table 8 rows. A row added without its id stops the build,
// but two swapped rows do not.
static_assert(std::size(kTexts) == std::size_t(PlatformTextId::FontDialogSample) + 1);

constexpr PlatformText kColorNames[] = {
    {"Black", "黒"},   {"Maroon", "栗色"}, {"Green", "緑"}, {"Olive", "オリーブ"}, {"Navy", "濃紺"},   {"Purple", "紫"},
    {"Teal", "青緑"},  {"Gray", "灰色"},   {"Silver", "銀色"}, {"Red", "赤"},     {"Lime", "黄緑"},   {"Yellow", "黄"},
    {"Blue", "青"},    {"Fuchsia", "赤紫"}, {"Aqua", "水色"}, {"White", "白"},
};

constexpr PlatformText kStyleWords[] = {
    {"Regular", "標準"},   {"Normal", "標準"},       {"Book", "標準"},         {"Roman", "標準"},
    {"Medium", "中太"},    {"SemiBold", "やや太字"}, {"DemiBold", "やや太字"}, {"Bold", "太字"},
    {"ExtraBold", "極太"}, {"UltraBold", "極太"},    {"Black", "極太"},        {"Heavy", "極太"},
    {"Light", "細字"},     {"ExtraLight", "極細"},   {"UltraLight", "極細"},   {"Thin", "極細"},
    {"Italic", "斜体"},    {"Oblique", "斜体"},      {"Condensed", "幅狭"},    {"SemiCondensed", "やや幅狭"},
    {"Expanded", "幅広"},
};

}  // namespace

// The id must be a declared enumerator, since it indexes the table directly.
const PlatformText& PlatformString(PlatformTextId id) { return kTexts[std::size_t(id)]; }

std::span<const PlatformText> FontColorNames() { return kColorNames; }

std::span<const PlatformText> FontStyleWords() { return kStyleWords; }
