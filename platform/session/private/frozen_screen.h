// The desktop frozen in a screenshot: a screen source whose pixels are the
// image's, laid over the toolkit's screens. While a frozen desktop is
// current, the program reads, points and places windows in the image's
// pixels. Private to the platform layer.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <optional>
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
  // has the pointer). False off every monitor. Ignored while the window
  // system is asked instead (FollowPointer).
  bool PointerMovedTo(const QPointF& logical);
  // From now on the window system says where its pointer is, each time the
  // pointer is read, and motion events no longer count: one source, which
  // loses no motion. Its answer moves the sample only when it has changed
  // since it was last asked, so that the arrow keys' nudges stay until the
  // pointer itself moves.
  void FollowPointer(std::function<std::optional<QPointF>()> where) {
    m_where = std::move(where);
    m_lastAsked = m_where();
    if (m_lastAsked) Place(*m_lastAsked);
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
  std::function<std::optional<QPointF>()> m_where;
  mutable std::optional<QPointF> m_lastAsked;
};

// The screen of the frozen desktop the program sees now (the one the
// platform's state knows), or null; while there is one it is the current
// screen source.
const FrozenScreen* CurrentFrozenScreen();
