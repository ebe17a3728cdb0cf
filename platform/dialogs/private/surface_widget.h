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
  // The left button pressed on the control tells its dialog (WM_PARENTNOTIFY).
  void mousePressEvent(QMouseEvent* e) override;

 private:
  WindowImpl* m_impl;
};
