// The picture of a window drawn inside the frozen desktop rather than on the
// screen (natively, where the program cannot place the capture window over
// it): the window is shown to the toolkit only, its picture taken again
// whenever it asks to be painted, and drawn by the frozen desktop's windows
// where the window was put. Private to the platform layer.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QPainter;

class EmbeddedPicture : public QObject {
 public:
  // `changed` is told where (in the desktop's logical pixels) the picture
  // has changed when a new one has been taken or the window has gone: there
  // the windows that draw it are to be painted again.
  explicit EmbeddedPicture(std::function<void(const QRect&)> changed);

  // From now on `window` is drawn, not shown; its picture is kept current
  // while it is visible.
  void Embed(QWidget* window);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The latest picture, over `panel` where the window stands.
  void Draw(QPainter& painter, const QWidget* panel) const;

 private:
  void RefreshSoon();
  void Refresh();

  std::function<void(const QRect&)> m_changed;
  QPointer<QWidget> m_window;
  QPixmap m_picture;
  QRect m_pictureAt;
  bool m_grabbing = false;
  bool m_refreshPending = false;
};
