// The small window that says why the program takes no input while the
// desktop has not answered (its screenshot or its color picker): shown over
// the owner once the wait has lasted kDesktopWaitDelayMs, with a button
// (and Esc, and its close box) that gives the wait up. Private to the
// platform layer.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Long enough that a desktop answering as usual never shows the window: a
// window on the screen while the desktop takes its screenshot is in the
// picture, and then costs a second one (TakeScreenshot).
constexpr int kDesktopWaitDelayMs = 1000;

class DesktopWait {
 public:
  // `owner` may be null; empty texts: no window at all.
  DesktopWait(QWidget* owner, const QString& text, const QString& cancel, std::function<void()> onCancel);
  ~DesktopWait();
  DesktopWait(const DesktopWait&) = delete;
  DesktopWait& operator=(const DesktopWait&) = delete;

  // The window (not yet shown before the delay), or null.
  QWidget* Window() const { return m_window.data(); }
  // Whether the window has been on the screen at all.
  bool WasShown() const { return m_shown; }

 private:
  QPointer<QWidget> m_window;
  QTimer m_delay;
  bool m_shown = false;
};
