#include "platform/fontdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <cstring>

#include "platform/private/codepage.h"
#include "platform/private/dialog_font.h"
#include "platform/private/modal.h"
#include "platform/private/window_impl.h"
#include "platform/winmsg.h"

namespace {

void FillLogFont(const QFont& font, LOGFONT* lf) {
  std::memset(lf, 0, sizeof *lf);
  int pixels = font.pixelSize();
  if (pixels <= 0) pixels = DialogPointsToPixels(font.pointSizeF());
  lf->lfHeight = -pixels;
  lf->lfWeight = font.weight() == QFont::Normal ? FW_NORMAL : LONG(font.weight());
  lf->lfItalic = font.italic() ? 1 : 0;
  lf->lfUnderline = font.underline() ? 1 : 0;
  lf->lfStrikeOut = font.strikeOut() ? 1 : 0;
  lf->lfCharSet = DEFAULT_CHARSET;
  std::string face = QStringToCp932(font.family());
  std::strncpy(lf->lfFaceName, face.c_str(), LF_FACESIZE - 1);
}

// The sixteen colors a font dialog's color list offers.
struct NamedColor {
  const char* name;
  COLORREF color;
};
constexpr NamedColor kEffectColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// The toolkit's dialog groups strikeout and underline in one box; the color
// list joins them there. Returns the list, or null when there is no such box.
QComboBox* AddColorEffect(QFontDialog& dialog, COLORREF initial) {
  QWidget* effects = nullptr;
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    if (box->parentWidget() != nullptr && box->parentWidget()->layout() != nullptr) {
      effects = box->parentWidget();
      break;
    }
  }
  if (effects == nullptr) return nullptr;
  auto* label = new QLabel(QStringLiteral("Color"), effects);
  auto* list = new QComboBox(effects);
  list->setObjectName(QStringLiteral("fontColor"));
  for (const NamedColor& c : kEffectColors) {
    QPixmap swatch(12, 12);
    swatch.fill(QColor(GetRValue(c.color), GetGValue(c.color), GetBValue(c.color)));
    QPainter frame(&swatch);
    frame.setPen(Qt::black);
    frame.drawRect(0, 0, 11, 11);
    frame.end();
    list->addItem(QIcon(swatch), QString::fromLatin1(c.name), QVariant::fromValue(uint(c.color)));
  }
  const int at = list->findData(QVariant::fromValue(uint(initial)));
  list->setCurrentIndex(at >= 0 ? at : 0);
  label->setBuddy(list);
  effects->layout()->addWidget(label);
  effects->layout()->addWidget(list);
  return list;
}

// Without CF_EFFECTS the dialog offers no effects at all.
void HideEffects(QFontDialog& dialog) {
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    if (box->parentWidget() != nullptr && box->parentWidget() != &dialog) box->parentWidget()->hide();
    box->hide();
  }
}

}  // namespace

CFontDialog::CFontDialog(LOGFONT* logFont, DWORD flags, void*, CWnd*)
    : m_flags(flags | (logFont ? CF_INITTOLOGFONTSTRUCT : 0)), m_target(logFont) {
  std::memset(&m_lf, 0, sizeof m_lf);
  if (logFont != nullptr) m_lf = *logFont;
}

INT_PTR CFontDialog::DoModal() {
  QWidget* owner = nullptr;
  if (WindowImpl* innermost = InnermostModal()) owner = innermost->widget;
  QFontDialog dialog(owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // Screen fonts are all the fonts this system draws with; only scalable
  // and bitmap families that the window system offers are listed anyway.
  if (m_flags & CF_INITTOLOGFONTSTRUCT) {
    QFont initial = FontFromLogFont(m_lf);
    initial.setPointSizeF(PixelsToDialogPoints(initial.pixelSize()));
    // The list shows each family under the desktop language's name; select
    // the family the font resolves to by that name.
    initial.setFamily(QFontInfo(initial).family());
    dialog.setCurrentFont(initial);
  }
  QComboBox* colors = nullptr;
  if (m_flags & CF_EFFECTS) {
    colors = AddColorEffect(dialog, m_color);
  } else {
    HideEffects(dialog);
  }
  dialog.setWindowModality(Qt::ApplicationModal);
  RunNextModalHook(&dialog);
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  QFont chosen = dialog.selectedFont();
  FillLogFont(chosen, &m_lf);
  if (colors != nullptr) m_color = COLORREF(colors->currentData().toUInt());
  if (m_target != nullptr) *m_target = m_lf;
  return IDOK;
}
