// Owner-drawn static control: shows its persistent pixel surface, inside a
// one-pixel sunken edge when it has WS_EX_STATICEDGE.
#pragma once

#include <QWidget>

struct WindowImpl;

class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(WindowImpl* impl, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  // A left button press that becomes a drag tells the dialog
  // (WM_PARENTNOTIFY), once the pointer has moved the drag distance.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  WindowImpl* m_impl;
  bool m_pressed = false;
  QPoint m_pressAt;
};
