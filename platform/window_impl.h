// Toolkit side of a window: the widget behind a CWnd and the state the
// dialog API keeps for it. Private to the platform layer.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wnd.h"

class CDialog;
class CMenu;
class QEventLoop;
class QTimer;
struct DialogTemplate;
struct DialogItem;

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
  CDialog* dialog = nullptr;  // the dialog holding this control, or itself
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;

  // Scroll bars: the range and page as the application set them.
  int scrollMin = 0;
  int scrollMax = 100;
  int scrollPage = 0;

  // Owner-drawn statics and the dialog's own paint surface.
  QImage surface;

  // Dialogs.
  std::vector<std::unique_ptr<CWnd>> controls;
  std::unique_ptr<CMenu> systemMenu;
  std::map<UINT_PTR, QTimer*> timers;
  QEventLoop* loop = nullptr;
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

// The top-level widget of a dialog.
class DialogWindow : public QDialog {
 public:
  DialogWindow(CDialog* dialog, QWidget* owner);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void MoveTabFocus(bool backward);
  CDialog* m_dialog;
};

// Owner-drawn static control: shows its surface inside a one-pixel sunken
// edge when it has WS_EX_STATICEDGE.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(WindowImpl* impl, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  WindowImpl* m_impl;
};

// Builds the widgets of a dialog from its template.
struct DialogBuilder {
  static bool Build(CDialog* dialog, const DialogTemplate& tpl, QWidget* owner);
};

// Shows the system menu of a dialog at a global position.
void ShowSystemMenu(CDialog* dialog, const QPoint& globalPos);
void StartKeyboardMove(CDialog* dialog);

// The dialog whose modal run is innermost, or null.
CDialog* InnermostModalDialog();
