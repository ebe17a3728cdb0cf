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
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/toolkit/private/frozen_embedded_picture.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/xwayland_buttons_at_last_motion.h"
#include "platform/toolkit/private/xwayland_focus_hand_back.h"

class FrozenPanel;
class FrozenScreen;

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
  // The frozen desktop takes the user's input for the window whose modal
  // run is innermost, which would otherwise hold that input from it.
  void BelongToInnermostModal(FrozenPanel* panel) const;
  int PanelOf(const QWidget* widget) const;
  // The pointer's motion over one of the frozen desktop's windows.
  void FollowPanelMotion(QObject* window, QEvent* event);
  // A window shown while the frozen desktop is up stands over it.
  void TakeOver(QWidget* window);
  void BelongTo(QWidget* window);
  void RepaintPanels(const QRect& where);

  FrozenScreen* m_screen;
  std::vector<QPointer<QWidget>> m_panels;
  ModalRun m_firstFrame;
  // The window shown over the frozen desktop, which takes its input.
  QPointer<QWidget> m_over;
  // Natively, that window's picture drawn inside the frozen desktop.
  EmbeddedPicture m_picture;
  XWaylandFocusHandBack m_focusHandBack;
  std::unique_ptr<XWaylandButtonsAtTheLastMotion> m_buttons;
};

// Whether `widget` is one of the windows showing a frozen desktop.
bool IsFrozenDesktopWindow(const QWidget* widget);
