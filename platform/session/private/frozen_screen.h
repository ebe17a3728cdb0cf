// The desktop frozen in a screenshot: a screen source whose pixels are the
// image's, laid over the toolkit's screens. While a frozen desktop is
// current, the program reads, points and places windows in the image's
// pixels. Private to the platform layer.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <vector>

#include "platform/session/screen.h"

class FrozenScreen : public ScreenSource {
 public:
  // `device[i]` is where `logical[i]` lies in the image (see FitScreenshot),
  // the primary first.
  FrozenScreen(QImage image, std::vector<RECT> logical, std::vector<RECT> device, double factor);

  RECT Bounds() const override;
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override;
  std::vector<RECT> Monitors() const override { return m_device; }
  // The pointer is the sampled position: where the pointer last moved, or
  // where the arrow keys last put the marker; nothing moves the real one.
  bool Pointer(POINT* at) const override;
  bool MovePointer(POINT to) const override;
  std::vector<ScaledMonitor> Layout() const override;

  // The pointer moved to a point in the toolkit's logical pixels: the image
  // pixel it lies on becomes the sampled position (a whole logical pixel, as
  // X counts the pointer, names its top-left corner, where the compositor
  // has the pointer). False off every monitor.
  bool PointerMovedTo(const QPointF& logical);
  // Where the window system can say where its pointer is (X), it is asked
  // too: a motion it did not bring as an event is then not lost. What it
  // says counts only when it has moved since it was last asked and differs
  // from the last motion's position (which it gives in whole logical pixels).
  void FollowPointer(std::function<QPoint()> where) {
    m_where = std::move(where);
    m_lastAsked = m_where();
  }

  const QImage& Image() const { return m_image; }
  const std::vector<RECT>& LogicalMonitors() const { return m_logical; }
  double Factor() const { return m_factor; }

 private:
  bool Place(const QPointF& logical) const;

  QImage m_image;
  std::vector<RECT> m_logical;
  std::vector<RECT> m_device;
  double m_factor;
  mutable POINT m_pointer{0, 0};
  std::function<QPoint()> m_where;
  mutable QPoint m_lastAsked{-1, -1};
  mutable QPointF m_lastMotion{-1, -1};
};

// The screen of the frozen desktop the program sees now (the one the
// platform's state knows), or null; while there is one it is the current
// screen source.
const FrozenScreen* CurrentFrozenScreen();
