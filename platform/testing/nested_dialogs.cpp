// Test driver: nested modal windows (the font dialog, the system menu, any
// dialog a handler runs) answered from inside their modal runs.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/data/private/codepage.h"
#include "platform/data/private/dialog_font.h"
#include "platform/data/private/toolkit_language.h"
#include "platform/testing/event_watch.h"
#include "platform/testing/testing.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"

namespace vtest {

void OnNextModal(std::function<void()> fn) {
  // Wrapped in the lambda below, an empty function would no longer look empty, so it is passed on
  // as null to forget the answer.
  if (!fn) return AnswerNextModalWindow(nullptr);
  AnswerNextModalWindow([fn](QWidget* w) {
    // activateWindow only asks the window system, which may answer later or not at all;
    // setActiveWindow changes the toolkit's own idea of the active window at once, before `fn`
    // runs.
    if (w != nullptr && !w->isActiveWindow()) {
      w->activateWindow();
      QApplication::setActiveWindow(w);
    }
    fn();
  });
}

CDialog* InnermostDialog() {
  WindowImpl* innermost = InnermostModal();
  // The cast is unchecked: it relies on the innermost modal window belonging to a CDialog.
  return innermost ? static_cast<CDialog*>(innermost->wnd) : nullptr;
}

namespace {
// Written by RecordStart when an answered font dialog opens and kept until the next one, so read
// it before answering another.
FontDialogStart g_fontDialogStart;
}  // namespace

FontDialogStart LastFontDialogStart() { return g_fontDialogStart; }

std::string ListedFamily(const std::string& familyUtf8) {
  const QString family = QString::fromStdString(familyUtf8);
  // A name the font database lists comes back unchanged; another, such as an alias, is resolved to
  // the family the toolkit would really draw with.
  if (QFontDatabase::families().contains(family)) return familyUtf8;
  return QFontInfo(QFont(family)).family().toStdString();
}

namespace {

// The dialog's lists in the order it makes them: family, style, size.
QString ListSelection(QFontDialog* dialog, int index) {
  const QList<QListView*> lists = dialog->findChildren<QListView*>();
  // Index 1 needs at least two lists; with fewer the answer is empty, as it is for a list with no
  // current row.
  if (index >= lists.size()) return QString();
  return lists[index]->currentIndex().data().toString();
}

// Has to run before an answer changes the dialog, since it reads the live widgets. It goes over
// them in several passes that all add to `texts`, so the same text can appear there more than
// once.
void RecordStart(QFontDialog* dialog) {
  const QFont shown = dialog->currentFont();
  g_fontDialogStart.family = shown.family().toStdString();
  g_fontDialogStart.pixelSize = DialogPointsToPixels(shown.pointSizeF());
  // The size box: the one line of the dialog that holds a number.
  for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
    bool number = false;
    // toInt succeeds only when the whole text is an integer: "12" is taken, "Regular" is passed
    // over.
    const int points = box->text().toInt(&number);
    if (number) g_fontDialogStart.points = points;
  }
  g_fontDialogStart.listedFamily = ListSelection(dialog, 0).toStdString();
  g_fontDialogStart.style = ListSelection(dialog, 1).toStdString();
  g_fontDialogStart.weight = shown.weight();
  g_fontDialogStart.italic = shown.italic();
  g_fontDialogStart.underline = shown.underline();
  g_fontDialogStart.strikeOut = shown.strikeOut();
  // The passes below append, so entries of an earlier dialog would remain without this.
  g_fontDialogStart.texts.clear();
  g_fontDialogStart.fontFamilies.clear();
  g_fontDialogStart.styles.clear();
  g_fontDialogStart.accessibleNames.clear();
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    // Asks whether the child would show along with the dialog, so children hidden on purpose are
    // skipped whatever the dialog's own state.
    if (!child->isVisibleTo(dialog)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(child)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(child)) text = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(child)) text = group->title();
    // A combo box adds its entries but leaves `text` empty, so it adds no font family; `texts` and
    // `fontFamilies` therefore do not line up by index.
    if (auto* list = qobject_cast<QComboBox*>(child)) {
      for (int i = 0; i < list->count(); ++i) g_fontDialogStart.texts.push_back(list->itemText(i).toStdString());
    }
    if (!text.isEmpty()) {
      g_fontDialogStart.texts.push_back(text.toStdString());
      g_fontDialogStart.fontFamilies.push_back(QFontInfo(child->font()).family().toStdString());
    }
  }
  g_fontDialogStart.texts.push_back(dialog->windowTitle().toStdString());
  // The style list as it shows its entries, the style and sample boxes.
  const QList<QListView*> lists = dialog->findChildren<QListView*>();
  if (lists.size() >= 2) {
    QListView* styles = lists[1];
    auto* delegate = qobject_cast<QStyledItemDelegate*>(styles->itemDelegate());
    for (int row = 0; row < styles->model()->rowCount(); ++row) {
      const QVariant value = styles->model()->index(row, 0).data();
      // The delegate can show something other than the model's value, so its display text is what
      // gets recorded: as UTF-8 in `texts`, as code page 932 in `styles`.
      const QString shown = delegate != nullptr ? delegate->displayText(value, QLocale()) : value.toString();
      g_fontDialogStart.texts.push_back(shown.toStdString());
      g_fontDialogStart.styles.push_back(QStringToCp932(shown));
    }
  }
  std::vector<QWidget*> named(lists.begin(), lists.end());
  // Lists after the first three are dropped before the centered line edits are added, which keeps
  // family, style and size at positions 0 to 2.
  if (named.size() > 3) named.resize(3);
  for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
    if (box->alignment() & Qt::AlignHCenter) named.push_back(box);
  }
  for (QWidget* w : named) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // A widget without an accessible interface still gets an empty entry, so the positions keep
    // matching `named`.
    g_fontDialogStart.accessibleNames.push_back(a != nullptr ? QStringToCp932(a->text(QAccessible::Name)) : "");
  }
  const QString family = ListSelection(dialog, 0);
  for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
    bool number = false;
    box->text().toInt(&number);
    // Leaves out the size box, whose text is a number, and the box that repeats the selected
    // family.
    if (!number && box->text() != family) g_fontDialogStart.texts.push_back(box->text().toStdString());
  }
}

}  // namespace

bool JapaneseSession() { return DesktopSpeaksJapanese(); }

void AcceptNextFontDialogAsOpened() {
  AnswerNextModalWindow([](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    // The answer is already used up at this point, so a modal window of another kind stays open
    // and unanswered. The other font, file and message box answers here do the same.
    if (dialog == nullptr) return;
    RecordStart(dialog);
    dialog->accept();
  });
}

void PickFamilyInNextFontDialog(const std::string& familyUtf8) {
  AnswerNextModalWindow([familyUtf8](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    if (dialog == nullptr) return;
    RecordStart(dialog);
    const QList<QListView*> lists = dialog->findChildren<QListView*>();
    if (!lists.isEmpty()) {
      QListView* families = lists[0];
      const QString listed = QString::fromStdString(ListedFamily(familyUtf8));
      const QModelIndexList rows =
          families->model()->match(families->model()->index(0, 0), Qt::DisplayRole, listed, 1, Qt::MatchExactly);
      // A family that is not listed leaves the selection alone, and the dialog is accepted as it
      // opened.
      if (!rows.isEmpty()) {
        // visualRect is in viewport coordinates, so the row has to be scrolled into view before
        // its center can be clicked.
        families->scrollTo(rows[0]);
        QTest::mouseClick(families->viewport(), Qt::LeftButton, {}, families->visualRect(rows[0]).center());
      }
    }
    dialog->accept();
  });
}

void PickStyleInNextFontDialog(const std::string& familyUtf8, const std::string& style) {
  AnswerNextModalWindow([familyUtf8, style](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    if (dialog == nullptr) return;
    RecordStart(dialog);
    QFont f = dialog->currentFont();
    f.setFamily(QString::fromStdString(familyUtf8));
    // Drops the style name carried over from the opening font, which would otherwise stay part of
    // the request for the new family.
    f.setStyleName(QString());
    // The family is set before the style is looked up, because the style list holds the styles of
    // the selected family.
    dialog->setCurrentFont(f);
    const QList<QListView*> lists = dialog->findChildren<QListView*>();
    if (lists.size() >= 2) {
      QListView* styles = lists[1];
      // Matches the model's own text, which can differ from the delegate's display text that
      // RecordStart keeps.
      const QModelIndexList rows = styles->model()->match(styles->model()->index(0, 0), Qt::DisplayRole,
                                                          QString::fromStdString(style), 1, Qt::MatchExactly);
      if (!rows.isEmpty()) {
        styles->scrollTo(rows[0]);
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, styles->visualRect(rows[0]).center());
      }
    }
    dialog->accept();
  });
}

void AnswerNextFontDialog(const std::string& familyUtf8, int pixelSize, bool underline, bool strikeOut, COLORREF color,
                          bool bold) {
  // Captures by value, because the answer runs after this function has returned.
  AnswerNextModalWindow([=](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    if (dialog == nullptr) return;
    RecordStart(dialog);
    // An empty family stands for cancelling; the opening state has been recorded by then.
    if (familyUtf8.empty()) {
      dialog->reject();
      return;
    }
    // By the name the list gives it, which the dialog looks for.
    QFont f(QString::fromStdString(ListedFamily(familyUtf8)));
    f.setPointSizeF(PixelsToDialogPoints(pixelSize));
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setBold(bold);
    // Asked for after setBold, so that the font passed in already carries the weight.
    const QString style = StyleNameOf(f);
    if (!style.isEmpty()) f.setStyleName(style);
    dialog->setCurrentFont(f);
    if (color != CLR_INVALID) {
      if (auto* list = dialog->findChild<QComboBox*>(QStringLiteral("fontColor"))) {
        // Looks the color up by item data as a uint; findData gives -1 for a color the list does
        // not offer, and the choice then stays as it was.
        const int at = list->findData(QVariant::fromValue(uint(color)));
        if (at >= 0) list->setCurrentIndex(at);
      }
    }
    dialog->accept();
  });
}

void AnswerNextFileDialog(const std::string& pathUtf8, int filterIndex, std::vector<std::string>* shown,
                          std::function<void()> then) {
  // The pointer `shown` is copied, not the vector, so the caller's vector must still exist when
  // the dialog opens.
  AnswerNextModalWindow([=](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (dialog == nullptr) return;
    // Runs while the dialog is still as it opened, before a filter or file is chosen or the dialog
    // is cancelled.
    if (then) then();
    if (shown != nullptr) {
      shown->clear();
      for (const QString& f : dialog->nameFilters()) shown->push_back(QStringToCp932(f));
    }
    if (pathUtf8.empty()) {
      dialog->reject();
      return;
    }
    const QStringList filters = dialog->nameFilters();
    // Counts from 1: with three filters, 2 selects filters[1], while 0 or 4 keeps the dialog's own
    // choice.
    if (filterIndex >= 1 && filterIndex <= filters.size()) {
      dialog->selectNameFilter(filters[filterIndex - 1]);
      // As the user's choice in the list, which is what the dialog follows.
      emit dialog->filterSelected(filters[filterIndex - 1]);
    }
    const QString path = QString::fromStdString(pathUtf8);
    // For /tmp/a/b.bmp the folder is /tmp/a and the selected name b.bmp; a relative path is
    // resolved against the working directory.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->selectFile(QFileInfo(path).fileName());
    // Confirmed past the dialog's own checks, which wait for its listing of
    // the folder; replacing an existing file is the user's yes.
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
  });
}

void AnswerNextMessageBox(std::string* text) {
  AnswerNextModalWindow([text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return;
    if (text != nullptr) *text = QStringToCp932(box->text());
    box->accept();
  });
}

void AnswerNextMessageBoxUtf8(std::string* text) {
  // Unlike in AnswerNextMessageBox, `text` must not be null; it has to stay valid until the box is
  // answered.
  AnswerNextModalWindow([text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return;
    *text = box->text().toStdString();
    box->accept();
  });
}

std::vector<std::string> ChooseFromSystemMenu(CDialog* dialog, int index) {
  return ChooseFromMenu([dialog] { RightClickBackground(dialog); }, index);
}

std::vector<std::string> ChooseFromMenu(const std::function<void()>& open, int index) {
  auto seen = std::make_shared<std::vector<std::string>>();
  // Queued before `open` is called, because a menu that runs its own event loop keeps `open` from
  // returning; the timer then fires inside that loop.
  QTimer::singleShot(0, [seen, index] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    int i = 0;
    QAction* pick = nullptr;
    for (QAction* a : menu->actions()) {
      // Separators are listed as empty strings and take up an index: in Open, separator, Close,
      // the last is 2.
      seen->push_back(a->isSeparator() ? std::string() : QStringToCp932(a->text()));
      if (i++ == index) pick = a;
    }
    // A separator or an index outside the menu picks nothing; closing the menu then lets a blocked
    // `open` return.
    if (pick != nullptr && !pick->isSeparator()) {
      menu->setActiveAction(pick);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      menu->close();
    }
  });
  open();
  // If `open` returned without running an event loop, the queued answer gets its turn here, before
  // the list is copied.
  ProcessEvents();
  return *seen;
}

}  // namespace vtest
