/*
 * Drives the toolkit from a test and reads back what its windows show. Queries about a dialog go
 * from the CDialog through its Impl to the QWidget behind it, and give an empty, false or zero
 * answer when a link is missing. Waiting is done by polling while events are processed, since a
 * window system shows windows asynchronously. The frozen desktop and the wait window are searched
 * for among the top-level widgets on each call, so the answers hold only for that moment.
 */
#include "platform/testing/desktop_testing.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QWindow>

#include "platform/data/private/codepage.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/toolkit/private/frozen_view.h"
#include "platform/testing/event_watch.h"
#include "platform/testing/testing.h"
#include "platform/toolkit/private/window_impl.h"

namespace vtest {

namespace {

QWidget* ControlWidget(CDialog* dialog, int id) {
  CWnd* c = dialog ? dialog->GetDlgItem(id) : nullptr;
  return c && c->Impl() ? c->Impl()->widget.data() : nullptr;
}

}  // namespace

namespace {
QApplication* g_windowSystemApp = nullptr;
}  // namespace

void StartOnWindowSystem(int argc, char** argv) {
  QApplication*& app = g_windowSystemApp;
  if (app != nullptr) return;
  // QApplication keeps a reference to the argument count for its whole life, so the count lives in
  // a static and not in the parameter.
  static int s_argc = argc;
  app = new QApplication(s_argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // A test may close its last window and open another, so closing one must not ask the application
  // to quit.
  QApplication::setQuitOnLastWindowClosed(false);
}

void StopWindowSystem() {
  delete g_windowSystemApp;
  g_windowSystemApp = nullptr;
}

std::string WindowSystemName() { return QGuiApplication::platformName().toStdString(); }

std::vector<std::string> ScreenNames() {
  std::vector<std::string> names;
  for (const QScreen* s : QGuiApplication::screens()) names.push_back(s->name().toStdString());
  return names;
}

std::shared_ptr<MessageBoxSeen> AnswerNextMessageBox(std::function<void()> whileShown) {
  auto seen = std::make_shared<MessageBoxSeen>();
  // The record is shared between the caller and the pending answer, so neither has to outlive the
  // other. A modal window that is not a message box uses the answer up and leaves `shown` at 0.
  AnswerNextModalWindow([seen, whileShown](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return;
    ++seen->shown;
    QElapsedTimer clock;
    clock.start();
    // After 5 seconds the box is answered even if it was never exposed; `exposed` records which it
    // was.
    while (!(box->windowHandle() && box->windowHandle()->isExposed()) && clock.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    seen->exposed = box->windowHandle() && box->windowHandle()->isExposed();
    if (whileShown) whileShown();
    seen->text = QStringToCp932(box->text());
    seen->caption = QStringToCp932(box->windowTitle());
    seen->warningIcon = box->icon() == QMessageBox::Warning;
    seen->modal = box->isModal() && QApplication::activeModalWidget() == box;
    // The click comes last because it ends the box's modal run, and `modal` can only be read
    // during it.
    box->button(QMessageBox::Ok)->click();
  });
  return seen;
}

std::string ToolTip(CDialog* dialog, int id) {
  QWidget* w = ControlWidget(dialog, id);
  return w ? QStringToCp932(w->toolTip()) : std::string();
}

bool ControlEnabled(CDialog* dialog, int id) {
  QWidget* w = ControlWidget(dialog, id);
  return w && w->isEnabled();
}

bool ShownOnScreen(CDialog* dialog) {
  QWidget* w = dialog && dialog->Impl() ? dialog->Impl()->widget.data() : nullptr;
  if (w == nullptr || !w->isVisible()) return false;
  QWindow* h = w->windowHandle();
  return h != nullptr && h->isExposed();
}

bool WaitShown(CDialog* dialog, double seconds) {
  QElapsedTimer clock;
  clock.start();
  while (!ShownOnScreen(dialog) && clock.elapsed() < qint64(seconds * 1000)) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  // Asked again after the loop, so that a window exposed by the last round of events still counts.
  return ShownOnScreen(dialog);
}

void ProcessEventsFor(double seconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < qint64(seconds * 1000)) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
}

unsigned long long NativeWindowId(CDialog* dialog) {
  QWidget* w = dialog && dialog->Impl() ? dialog->Impl()->widget.data() : nullptr;
  // winId() creates the native window if the widget has none yet, so asking can change the widget.
  return w ? static_cast<unsigned long long>(w->winId()) : 0;
}

}  // namespace vtest

namespace vtest {

FrozenDesktopSeen FrozenDesktop() {
  FrozenDesktopSeen seen;
  const FrozenScreen* frozen = CurrentFrozenScreen();
  if (frozen == nullptr) return seen;
  seen.width = frozen->Image().width();
  seen.height = frozen->Image().height();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && IsFrozenDesktopWindow(w)) ++seen.windows;
  }
  return seen;
}

COLORREF FrozenDesktopPixel(int logicalX, int logicalY) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !IsFrozenDesktopWindow(w)) continue;
    // For a window whose top left is at (1920, 0), the point (2000, 50) becomes (80, 50).
    const QPoint local = QPoint(logicalX, logicalY) - w->geometry().topLeft();
    if (!w->rect().contains(local)) continue;
    // On a scaled screen one logical pixel can come back as several; the top left one is read.
    const QImage drawn = w->grab(QRect(local, QSize(1, 1))).toImage();
    if (drawn.isNull()) continue;
    const QRgb p = drawn.pixel(0, 0);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  // No visible frozen window covers the point, or its drawing came out null.
  return CLR_INVALID;
}

void MovePointerTo(double logicalX, double logicalY) {
  const QPointF global(logicalX, logicalY);
  QWidget* target = QWidget::mouseGrabber();
  if (target == nullptr) target = QApplication::widgetAt(global.toPoint());
  if (target == nullptr) return;
  QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  ProcessEvents();
}

namespace {

// The visible dialog of the toolkit's own that holds one button: the wait
// window (the program's dialogs all have a window of the layer's).
QDialog* WaitWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<QDialog*>(w);
    if (d == nullptr || !d->isVisible() || WindowImpl::Of(d) != nullptr) continue;
    if (d->findChildren<QPushButton*>().size() == 1 && d->findChildren<QLabel*>().size() == 1) return d;
  }
  return nullptr;
}

}  // namespace

DesktopWaitSeen DesktopWait() {
  DesktopWaitSeen seen;
  if (QDialog* d = WaitWindow()) {
    // WaitWindow returns only a dialog with exactly one label and one push button, so both lookups
    // find something.
    seen.text = QStringToCp932(d->findChild<QLabel*>()->text());
    seen.button = QStringToCp932(d->findChild<QPushButton*>()->text());
  }
  return seen;
}

bool CancelDesktopWait() {
  QDialog* d = WaitWindow();
  if (d == nullptr) return false;
  d->findChild<QPushButton*>()->click();
  ProcessEvents();
  return true;
}

}  // namespace vtest
