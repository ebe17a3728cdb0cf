// Toolkit side of a window: the widget behind a CWnd and the state the
// dialog API keeps for it. Private to the platform layer; it knows its CWnd
// only as a pointer, so the window classes can sit on top of it.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/data/menu.h"

class ModalRun;
class QTimer;

enum class WindowKind {
  Dialog,
  PushButton,
  RadioButton,
  CheckBox,
  GroupBox,
  Edit,
  Label,
  Icon,
  Surface,  // owner-drawn static: a persistent pixel surface
  ScrollBar,
  Desktop,
};

struct WindowImpl {
  WindowKind kind;
  CWnd* wnd = nullptr;
  QPointer<QWidget> widget;
  CWnd* dialog = nullptr;  // the dialog holding this control, or itself
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;

  // Scroll bars: the range and page as the application set them.
  int scrollMin = 0;
  int scrollMax = 100;
  int scrollPage = 0;

  // Owner-drawn statics and the dialog's own paint surface.
  QImage surface;
  // What the window last painted of `surface`, and whether a look at the
  // difference is already on its way.
  QImage shown;
  bool surfaceCheckPending = false;

  // Dialogs.
  std::vector<std::unique_ptr<CWnd>> controls;
  std::unique_ptr<CMenu> systemMenu;
  std::map<UINT_PTR, QTimer*> timers;
  ModalRun* modal = nullptr;  // the window's modal run, while one runs
  bool topMost = false;
  bool captureWanted = false;  // SetCapture was called and not yet undone
  int frame = 0;               // width of the frame the layer draws itself

  static WindowImpl* Of(const QWidget* widget);
  void Attach(QWidget* w);
  // Client rectangle of a control in its own pixels (the edge excluded).
  QRect ClientRect() const;
  // Pushes surface changes to the screen at the next refresh.
  void SurfaceChanged();
};
