#include "platform/testing/desktop_testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QWindow>

#include "platform/data/private/codepage.h"
#include "platform/testing/event_watch.h"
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
  static int s_argc = argc;
  app = new QApplication(s_argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
  AnswerNextModalWindow([seen, whileShown](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return;
    ++seen->shown;
    QElapsedTimer clock;
    clock.start();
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
  return w ? static_cast<unsigned long long>(w->winId()) : 0;
}

}  // namespace vtest
