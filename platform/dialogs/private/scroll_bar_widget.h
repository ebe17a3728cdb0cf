// A scroll bar that moves only when the program sets its position: every
// user action, by mouse or by key, is turned into a WM_HSCROLL request to
// the dialog and the bar's own move is undone first.
#pragma once

#include <QScrollBar>

struct WindowImpl;

class ScrollBarWidget : public QScrollBar {
 public:
  ScrollBarWidget(WindowImpl* impl, QWidget* parent);
  // Sends what a thumb dragged to `pos` and let go sends.
  void DragTo(int pos);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void OnAction(int action);
  void Send(unsigned code, int pos);
  WindowImpl* m_impl;
  bool m_endSent = true;
};
