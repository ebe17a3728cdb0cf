#include "platform/data/private/platform_texts.h"

#include "platform/data/private/toolkit_language.h"

namespace {

struct Entry {
  PlatformText id;
  const char* english;  // as the toolkit's own labels say it
  const char* japanese;
};

constexpr Entry kTexts[] = {
    {PlatformText::FontDialogFamilies, "Font", "フォント名"},
    {PlatformText::FontDialogStyles, "Font style", "スタイル"},
    {PlatformText::FontDialogSizes, "Size", "サイズ"},
    {PlatformText::FontDialogSample, "Sample", "サンプル"},
};

}  // namespace

QString PlatformTextOf(PlatformText id) {
  const bool japanese = DesktopSpeaksJapanese();
  for (const Entry& e : kTexts) {
    if (e.id == id) return QString::fromUtf8(japanese ? e.japanese : e.english);
  }
  return QString();
}
