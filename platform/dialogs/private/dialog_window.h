// The top-level widget of a dialog: turns the dialog manager's keys (Enter,
// Esc, F1, Tab, the menu keys), the close box, clicks, pointer motion and
// exposure into the dialog's messages, and draws the frame of a dialog that
// has no caption.
#pragma once

#include <QDialog>

class CWnd;

class DialogWindow : public QDialog {
 public:
  DialogWindow(CWnd* dialog, QWidget* owner);
  // Makes the window's X window (or other native window) now. Not through
  // winId(): asked of a window that has an owner, the toolkit makes every
  // control of the owner a native window too, and keeps them so.
  void CreateNative() { create(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // The control a widget belongs to; the dialog for its own background.
  CWnd* ControlAt(QWidget* w) const;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void MoveTabFocus(bool backward);
  void Command(int id, unsigned code);
  // A mouse event as `message`, at the pointer's place in client coordinates.
  void MouseMessage(unsigned message, QMouseEvent* e);
  CWnd* m_dialog;
};
