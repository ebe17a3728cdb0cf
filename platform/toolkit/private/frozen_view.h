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

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/toolkit/private/modal.h"

class FrozenPanel;
class FrozenScreen;
class QAbstractNativeEventFilter;
class QPainter;

enum FrozenShown { FROZEN_DRAWN, FROZEN_LATE, FROZEN_GIVEN_UP, FROZEN_NOT_SHOWN };

class FrozenView : public QObject {
 public:
  explicit FrozenView(FrozenScreen* screen);
  ~FrozenView() override;
  FrozenView(const FrozenView&) = delete;
  FrozenView& operator=(const FrozenView&) = delete;

  // Shows the windows and waits, as a modal run that holds the user's input,
  // until each has drawn once (FROZEN_DRAWN), `timeoutMs` has passed
  // (FROZEN_LATE) or the user gave up with Esc (FROZEN_GIVEN_UP);
  // FROZEN_NOT_SHOWN when there was nothing to show.
  int Show(int timeoutMs);
  // Whether every window has drawn the image at least once.
  bool Drawn() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A window over `monitors`' part of the frozen desktop, standing at `at`
  // (logical pixels), listed but not yet shown.
  FrozenPanel* NewPanel(std::vector<size_t> monitors, const QRect& at);
  // Where the program places its windows: one window over all monitors,
  // so that the pointer never passes from one of the program's windows to
  // another between monitors (XWayland then misplaces it by the distance of
  // the last move). Elsewhere one full-screen window a monitor.
  void ShowOverTheWholeDesktop();
  void ShowOnEachMonitor();
  int PanelOf(const QWidget* widget) const;
  // The pointer's motion over one of the frozen desktop's windows.
  void FollowPanelMotion(QObject* window, QEvent* event);
  // A window shown while the frozen desktop is up stands over it.
  void TakeOver(QWidget* window);
  // A key that reached the frozen desktop, handed to the window over it;
  // false when there is none.
  bool ForwardKey(QEvent* event);
  QWindow* HostOnXWayland() const;
  void LeaveHost();
  void BelongTo(QWidget* window);
  void Embed(QWidget* window);
  void Refresh();
  void DrawEmbedded(QPainter& painter, const QWidget* panel) const;

  FrozenScreen* m_screen;
  std::vector<QPointer<QWidget>> m_panels;
  ModalRun m_firstFrame;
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
