// Modal runs: every modal window of the program (a dialog, the message box,
// the font dialog) and the wait for the desktop's color picker run on one
// runner, as the toolkit's dialogs do: Exec runs events until Done gives the
// result. The stack of runs, innermost last, gives the focus and the owner of
// a new window.
#pragma once

#include <QEventLoop>

class QDialog;
struct WindowImpl;

class ModalRun {
 public:
  // Shows `window` above the program's other windows, taking their input,
  // and runs events until Done (or the window's own done()); returns the
  // result. `impl` is the program's window it belongs to, if any. Without a
  // window it is a wait: the caller keeps input away as it needs.
  int Exec(QDialog* window = nullptr, WindowImpl* impl = nullptr);
  // Ends the run with `result`; before Exec, Exec returns at once.
  void Done(int result);

 private:
  QEventLoop m_loop;
  bool m_done = false;
  int m_result = 0;
};

// The window whose modal run is innermost, or null.
WindowImpl* InnermostModal();
