// A window showing the screenshot's parts of some monitors, each drawn
// where its monitor lies in the window: one monitor's over the whole
// window, or (unmanaged on X) every monitor's in one window over the whole
// desktop, so that the pointer never passes from one of the program's
// windows to another between monitors (XWayland then misplaces it by the
// distance of the last move). What the frozen desktop holds (the window
// drawn inside it) is painted over the image by `over`; `onDrawn` is told
// of the first frame. Private to the platform layer.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class FrozenScreen;
class QPainter;

class FrozenPanel : public QWidget {
 public:
  FrozenPanel(const FrozenScreen* screen, std::vector<size_t> monitors, const QRect& at,
              std::function<void(QPainter&, const QWidget*)> over, std::function<void()> onDrawn);
  // Whether it has drawn the image once.
  bool Drawn() const { return m_drawn; }
  // Where the window stands, in the toolkit's logical pixels.
  const QRect& At() const { return m_at; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // The image's pixels of `source` for `device` pixels of the window.
  QImage Scaled(const QRect& source, const QSize& device) const;

  // A monitor's part of the image, and where it goes in the window
  // (logical pixels); worked out once, when the window is made.
  struct Part {
    QRect source;
    QRect target;
  };

  const FrozenScreen* m_screen;
  std::vector<Part> m_parts;
  QRect m_at;
  std::function<void(QPainter&, const QWidget*)> m_over;
  std::function<void()> m_onDrawn;
  std::vector<QImage> m_scaled;
  bool m_drawn = false;
};

// Where the program places its windows (XWayland), the frozen desktop and
// the windows over it keep out of the window manager's hands: it would
// put every full-screen window on the output it chooses, and the capture
// window where it likes rather than off the pointer. Unmanaged windows stand
// where they are put, each over those mapped before it.
Qt::WindowFlags UnmanagedWhereWindowsArePlaced();
