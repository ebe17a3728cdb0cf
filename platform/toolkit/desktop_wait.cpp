/*
 * Builds a small window with a text and a button, and shows it only when a single-shot timer runs
 * out. The constructor leaves the window hidden and starts the timer; the destructor stops the
 * timer and deletes the window, so a wait that ends sooner puts nothing on the screen.
 */
#include "platform/toolkit/private/desktop_wait.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Esc and the close box give up as the button does.
class WaitWindow : public QDialog {
 public:
  WaitWindow(QWidget* owner, std::function<void()> onCancel)
      : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
        m_onCancel(std::move(onCancel)) {}
  void reject() override {
    hide();
    // Emptied before the call, so a second reject(), even one made from inside the callback, finds
    // nothing to run.
    if (auto cancel = std::exchange(m_onCancel, nullptr)) cancel();
  }

 private:
  std::function<void()> m_onCancel;
};

}  // namespace

DesktopWait::DesktopWait(QWidget* owner, const QString& text, const QString& cancel, std::function<void()> onCancel) {
  if (text.isEmpty()) return;
  auto* window = new WaitWindow(owner != nullptr ? owner->window() : nullptr, std::move(onCancel));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setWindowTitle(QGuiApplication::applicationDisplayName());
  auto* layout = new QVBoxLayout(window);
  auto* label = new QLabel(text, window);
  layout->addWidget(label);
  auto* row = new QHBoxLayout();
  row->addStretch();
  auto* button = new QPushButton(cancel, window);
  button->setAutoDefault(true);
  button->setDefault(true);
  QObject::connect(button, &QPushButton::clicked, window, &QDialog::reject);
  row->addWidget(button);
  layout->addLayout(row);
  window->setAccessibleName(text);
  m_window = window;
  m_delay.setSingleShot(true);
  m_delay.setInterval(kDesktopWaitDelayMs);
  // With the window as context the connection goes when the window does, so the captured pointers
  // are not used after it.
  QObject::connect(&m_delay, &QTimer::timeout, window, [this, window, button] {
    m_shown = true;
    window->adjustSize();
    if (QWidget* over = window->parentWidget()) {
      // Needs the size adjustSize() has just set: over a centre of (500, 400) a 300 x 100 window
      // goes to (350, 350).
      window->move(over->frameGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    window->activateWindow();
    button->setFocus();
  });
  m_delay.start();
}

DesktopWait::~DesktopWait() {
  m_delay.stop();
  // Null if the owner went first and took its child window along; deleting null does nothing.
  delete m_window.data();
}
