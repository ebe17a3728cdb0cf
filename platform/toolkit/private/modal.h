// Modal runs: every modal window of the program (a dialog, the message box,
// the font dialog) and every wait on the desktop (its color picker) run on
// one runner, as the toolkit's dialogs do: Exec or Wait runs events until
// Done gives the result. The stack of runs, innermost last, gives the focus
// and the owner of a new window.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;
struct WindowImpl;

// What reaches the program while a modal run waits without a window of its
// own: its windows stay on the screen and repaint, but none of the user's
// input reaches them and they cannot be closed. Key presses go to `onKey`
// (the Qt key code) and button presses to `onPress`, each only if given.
// Held for the life of the object.
class HeldInput : public QObject {
 public:
  explicit HeldInput(std::function<void(int key)> onKey, std::function<void()> onPress = {});
  ~HeldInput() override;
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;
  // Lets input through again, before the object goes.
  void Release();
  // Lets the user's input reach `window` and its children (a window that
  // offers to give up the wait).
  void Allow(QWidget* window) { m_allowed = window; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int)> m_onKey;
  std::function<void()> m_onPress;
  QPointer<QWidget> m_allowed;
};

class ModalRun {
 public:
  // Shows `window` above the program's other windows, taking their input,
  // and runs events until Done (or the window's own done()); returns the
  // result. `impl` is the program's window it belongs to, if any.
  int Exec(QDialog* window = nullptr, WindowImpl* impl = nullptr);
  // A wait on something outside the program: input is held (HeldInput)
  // until Done, and Esc calls `onEscape`, which gives up waiting as it
  // sees fit (a wait that never ends must not hold the program). Input
  // still reaches `open` and its children, if given.
  int Wait(std::function<void()> onEscape, QWidget* open = nullptr);
  // Ends the run with `result`; before Exec, Exec returns at once. Only
  // the first call counts.
  void Done(int result);
  // Whether Done has been called.
  bool Ended() const { return m_done; }

 private:
  QEventLoop m_loop;
  bool m_done = false;
  int m_result = 0;
};

// The window whose modal run is innermost, or null.
WindowImpl* InnermostModal();
