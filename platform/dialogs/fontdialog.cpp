#include "platform/dialogs/fontdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>

#include "platform/base/winmsg.h"
#include "platform/data/private/codepage.h"
#include "platform/data/private/dialog_font.h"
#include "platform/data/private/platform_texts.h"
#include "platform/data/private/toolkit_language.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"

namespace {

// Writes into `lf` what the user changed from `opened`, the font the dialog
// opened on: a field the user left as it was keeps the value it came with,
// so that OK without a change gives back the LOGFONT given. Fields the
// dialog does not show (quality, character set, width, ...) are kept.
void FillLogFont(const QFont& chosen, const QFont& opened, LOGFONT* lf) {
  if (chosen.family() != opened.family() || lf->lfFaceName[0] == '\0') {
    std::memset(lf->lfFaceName, 0, sizeof lf->lfFaceName);
    const std::string face = QStringToCp932(chosen.family());
    std::strncpy(lf->lfFaceName, face.c_str(), LF_FACESIZE - 1);
  }
  if (chosen.pointSizeF() != opened.pointSizeF() || lf->lfHeight == 0) {
    int pixels = chosen.pixelSize();
    if (pixels <= 0) pixels = DialogPointsToPixels(chosen.pointSizeF());
    lf->lfHeight = -pixels;
  }
  if (chosen.weight() != opened.weight() || chosen.style() != opened.style() || lf->lfWeight == 0) {
    lf->lfWeight = chosen.weight() == QFont::Normal ? FW_NORMAL : LONG(chosen.weight());
    lf->lfItalic = chosen.style() == QFont::StyleOblique ? LF_OBLIQUE : (chosen.italic() ? 1 : 0);
  }
  if (chosen.underline() != (lf->lfUnderline != 0)) lf->lfUnderline = chosen.underline() ? 1 : 0;
  if (chosen.strikeOut() != (lf->lfStrikeOut != 0)) lf->lfStrikeOut = chosen.strikeOut() ? 1 : 0;
}

// The sixteen colors a font dialog's color list offers; their names are
// the platform's texts, in the same order.
constexpr COLORREF kEffectColors[] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// A platform text in the session's language.
QString Shown(const PlatformText& text, bool japanese) {
  return japanese || text.english == nullptr ? QString::fromUtf8(text.japanese) : QString::fromUtf8(text.english);
}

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
  const bool japanese = DesktopSpeaksJapanese();
  auto* label = new QLabel(Shown(PlatformString(PlatformTextId::FontColorLabel), japanese), effects);
  auto* list = new QComboBox(effects);
  list->setObjectName(QStringLiteral("fontColor"));
  const std::span<const PlatformText> names = FontColorNames();
  for (size_t i = 0; i < std::size(kEffectColors) && i < names.size(); ++i) {
    const COLORREF color = kEffectColors[i];
    QPixmap swatch(12, 12);
    swatch.fill(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    QPainter frame(&swatch);
    frame.setPen(Qt::black);
    frame.drawRect(0, 0, 11, 11);
    frame.end();
    list->addItem(QIcon(swatch), Shown(names[i], japanese), QVariant::fromValue(uint(color)));
  }
  const int at = list->findData(QVariant::fromValue(uint(initial)));
  list->setCurrentIndex(at >= 0 ? at : 0);
  label->setBuddy(list);
  effects->layout()->addWidget(label);
  effects->layout()->addWidget(list);
  return list;
}

// Style names in Japanese, word by word, as a Japanese font dialog shows
// them ("Bold Oblique" as 太字 斜体). A word it does not know is the font's
// own name and stays.
QString JapaneseStyleName(const QString& style) {
  QStringList words = style.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (QString& word : words) {
    for (const PlatformText& w : FontStyleWords()) {
      if (word.compare(QLatin1String(w.english), Qt::CaseInsensitive) == 0) {
        word = QString::fromUtf8(w.japanese);
        break;
      }
    }
  }
  return words.join(QLatin1Char(' '));
}

// A style's Japanese name in its family's list. Where two of the family's
// styles translate alike ("Italic" and "Oblique" are both 斜体), one keeps
// the plain name, the Italic one where there is one, and the others add
// their own name: 斜体 and 斜体 (Oblique).
QString ShownStyleName(const QAbstractItemModel* styles, const QString& style) {
  const QString shown = JapaneseStyleName(style);
  if (styles == nullptr) return shown;
  QString plain;
  bool shared = false;
  for (int row = 0; row < styles->rowCount(); ++row) {
    const QString other = styles->index(row, 0).data().toString();
    if (JapaneseStyleName(other) != shown) continue;
    if (other != style) shared = true;
    const bool italic = other.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
    if (plain.isEmpty() || (italic && !plain.contains(QLatin1String("Italic"), Qt::CaseInsensitive))) plain = other;
  }
  if (!shared || style == plain) return shown;
  return shown + QStringLiteral(" (") + style + QLatin1Char(')');
}

class JapaneseStyleDelegate : public QStyledItemDelegate {
 public:
  explicit JapaneseStyleDelegate(QListView* list) : QStyledItemDelegate(list), m_list(list) {}
  QString displayText(const QVariant& value, const QLocale&) const override {
    return ShownStyleName(m_list->model(), value.toString());
  }

 private:
  QListView* m_list;
};

// The sample: the one centred line of the dialog.
QLineEdit* SampleBox(QFontDialog& dialog) {
  for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
    if (box->alignment() & Qt::AlignHCenter) return box;
  }
  return nullptr;
}

// The toolkit's lists carry no names of their own: a screen reader would
// read out "list" three times.
void NameForAssistiveTechnology(QFontDialog& dialog) {
  const QList<QListView*> lists = dialog.findChildren<QListView*>();
  const bool japanese = DesktopSpeaksJapanese();
  const PlatformTextId names[] = {PlatformTextId::FontDialogFamilies, PlatformTextId::FontDialogStyles,
                                  PlatformTextId::FontDialogSizes};
  for (int i = 0; i < lists.size() && i < 3; ++i) lists[i]->setAccessibleName(Shown(PlatformString(names[i]), japanese));
  if (QLineEdit* sample = SampleBox(dialog)) {
    sample->setAccessibleName(Shown(PlatformString(PlatformTextId::FontDialogSample), japanese));
  }
}

// In a Japanese session the style list and the box above it show the
// styles in Japanese, and the sample shows Japanese script. The list keeps
// the font's own names underneath: the dialog finds the face by them.
void SpeakJapanese(QFontDialog& dialog) {
  const QList<QListView*> lists = dialog.findChildren<QListView*>();
  if (lists.size() < 2) return;
  QListView* styles = lists[1];
  styles->setItemDelegate(new JapaneseStyleDelegate(styles));
  QLineEdit* sample = SampleBox(dialog);
  for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
    if (box->text() == styles->currentIndex().data().toString() && !box->text().isEmpty()) {
      auto follow = [box, styles](const QString& text) {
        const QString shown = ShownStyleName(styles->model(), text);
        if (shown != text) box->setText(shown);
      };
      QObject::connect(box, &QLineEdit::textChanged, box, follow);
      follow(box->text());
    } else if (box == sample) {
      box->setText(QString::fromUtf8(PlatformString(PlatformTextId::FontSample).japanese));
    }
  }
}

// Notes that the user acts on a list (a click or a key), until the event
// has been handled.
class UserAction : public QObject {
 public:
  using QObject::QObject;
  bool acting = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
      acting = true;
      QTimer::singleShot(0, this, [this] { acting = false; });
    }
    return QObject::eventFilter(watched, event);
  }
};

// When the user picks another family, the toolkit selects its first style
// unless one has the same name as before ("Regular" and "Book" differ), so
// a regular face could turn oblique. Select the style of the same weight
// and slant instead.
void KeepStyleAcrossFamilies(QFontDialog& dialog) {
  const QList<QListView*> lists = dialog.findChildren<QListView*>();
  if (lists.size() < 2 || lists[0]->selectionModel() == nullptr) return;
  QListView* families = lists[0];
  QListView* styles = lists[1];
  auto* user = new UserAction(families);
  families->installEventFilter(user);
  families->viewport()->installEventFilter(user);
  auto last = std::make_shared<QFont>(dialog.currentFont());
  QObject::connect(&dialog, &QFontDialog::currentFontChanged, styles, [last, user](const QFont& font) {
    if (!user->acting) *last = font;
  });
  QObject::connect(families->selectionModel(), &QItemSelectionModel::currentChanged, styles,
                   [&dialog, styles, last, user](const QModelIndex& current) {
                     if (!user->acting) return;
                     QFont wanted = *last;
                     wanted.setFamily(current.data().toString());
                     const QString style = StyleNameOf(wanted);
                     const QModelIndexList rows = styles->model()->match(styles->model()->index(0, 0), Qt::DisplayRole,
                                                                         style, 1, Qt::MatchExactly);
                     if (!style.isEmpty() && !rows.isEmpty()) styles->setCurrentIndex(rows[0]);
                     *last = dialog.currentFont();
                   });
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
  InstallToolkitTranslation();
  QFontDialog dialog(owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // A common dialog speaks in the desktop's dialog font, the proportional
  // gothic the program's own dialogs use.
  dialog.setFont(DialogFont("", 9));
  // Screen fonts are all the fonts this system draws with; only scalable
  // and bitmap families that the window system offers are listed anyway.
  if (m_flags & CF_INITTOLOGFONTSTRUCT) {
    QFont initial = FontFromLogFont(m_lf);
    initial.setPointSizeF(PixelsToDialogPoints(initial.pixelSize()));
    // The list shows each family under the desktop language's name; select
    // the family the font resolves to by that name (unless the list names it
    // as it is, as it does the generic "Sans Serif"), and its style by the
    // name the list gives it, so that a bold face opens as Bold and not as
    // whatever style the toolkit guesses.
    if (!QFontDatabase::families().contains(initial.family())) initial.setFamily(QFontInfo(initial).family());
    const QString style = StyleNameOf(initial);
    if (!style.isEmpty()) initial.setStyleName(style);
    dialog.setCurrentFont(initial);
  }
  const QFont opened = dialog.currentFont();
  KeepStyleAcrossFamilies(dialog);
  NameForAssistiveTechnology(dialog);
  if (DesktopSpeaksJapanese()) SpeakJapanese(dialog);
  QComboBox* colors = nullptr;
  if (m_flags & CF_EFFECTS) {
    colors = AddColorEffect(dialog, m_color);
  } else {
    HideEffects(dialog);
  }
  if (ModalRun().Exec(&dialog) != QDialog::Accepted) return IDCANCEL;
  FillLogFont(dialog.selectedFont(), opened, &m_lf);
  if (colors != nullptr) m_color = COLORREF(colors->currentData().toUInt());
  if (m_target != nullptr) *m_target = m_lf;
  return IDOK;
}
