// The frozen desktop on the screen: one full-screen window a monitor, each
// showing its part of the screenshot, device pixel for device pixel where
// the window system lets the program draw that finely. While it is shown,
// pointer motion anywhere in the program moves the frozen screen's sampled
// position, and every other window the program shows stands over it.
// Private to the platform layer.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class FrozenScreen;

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

  FrozenScreen* m_screen;
  std::vector<QPointer<QWidget>> m_panels;
};
