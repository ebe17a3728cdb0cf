// The frozen desktop on the screen, showing each monitor's part of the
// screenshot device pixel for device pixel where the window system lets the
// program draw that finely: natively a full-screen window a monitor, on X
// one window over the whole desktop that no window manager handles. While
// it is shown, pointer motion anywhere in the program moves the frozen
// screen's sampled position, and the window the program shows meanwhile
// (the capture window) takes its input and stands over it: on X unmanaged
// too, holding the keyboard; natively (a client cannot place its windows)
// drawn inside it where it was put, the keys reaching it from there.
// Private to the platform layer.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class FrozenScreen;
class QAbstractNativeEventFilter;
class QPainter;

class FrozenView : public QObject {
 public:
  explicit FrozenView(FrozenScreen* screen);
  ~FrozenView() override;
  FrozenView(const FrozenView&) = delete;
  FrozenView& operator=(const FrozenView&) = delete;

  // Shows the windows and runs events until each has drawn once, or
  // `timeoutMs` has passed; false when none was shown.
  bool Show(int timeoutMs);
  // Whether every window has drawn the image at least once.
  bool Drawn() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int PanelOf(const QWidget* widget) const;
  void BelongTo(QWidget* window);
  void Embed(QWidget* window);
  void Refresh();
  void DrawEmbedded(QPainter& painter, const QWidget* panel) const;

  FrozenScreen* m_screen;
  std::vector<QPointer<QWidget>> m_panels;
  // The window shown over the frozen desktop, which takes its input.
  QPointer<QWidget> m_over;
  // The window drawn inside the frozen desktop, its latest picture and
  // where it stood then, and the refresh that keeps the picture current.
  QPointer<QWidget> m_embedded;
  QPixmap m_picture;
  QRect m_pictureAt;
  bool m_grabbing = false;
  QTimer m_refresh;
  // The X window that had the focus when the frozen desktop was shown.
  uint32_t m_focusBefore = 0;
  // Where the program places its windows (X): the buttons' positions mended.
  std::unique_ptr<QAbstractNativeEventFilter> m_buttons;
};

// Whether `widget` is one of the windows showing a frozen desktop.
bool IsFrozenDesktopWindow(const QWidget* widget);
