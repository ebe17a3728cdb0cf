// Test driver: reading back what a dialog and its controls show, and what
// assistive technology reads of them and does with them.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include "platform/data/private/codepage.h"
#include "platform/testing/private/control_widget.h"
#include "platform/testing/testing.h"
#include "platform/toolkit/private/surface_image.h"
#include "platform/toolkit/private/window_impl.h"

namespace vtest {

// A control the dialog lacks leaves `t` empty, so the result is the same as for a control whose
// text is empty.
std::string Text(CDialog* dialog, int id) {
  CWnd* c = dialog->GetDlgItem(id);
  std::string t;
  if (c) c->GetWindowText(t);
  return t;
}

// The cast gives null for a missing widget and for one that is not a button, so both answer false,
// just as an unchecked button does.
bool Checked(CDialog* dialog, int id) {
  auto* b = qobject_cast<QAbstractButton*>(WidgetOf(dialog, id));
  return b && b->isChecked();
}

// Fields are filled only from the interfaces the widget offers. A control without a value or text
// interface leaves those strings empty, and a missing control leaves the whole struct empty.
AccessibleInfo Accessible(CDialog* dialog, int id) {
  AccessibleInfo info;
  QWidget* w = id == 0 ? dialog->Impl()->widget.data() : WidgetOf(dialog, id);
  QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  if (a == nullptr) return info;
  // The role becomes its enumerator's name through Qt's meta-object data, so QAccessible::Button
  // reads "Button".
  info.role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(a->role());
  info.name = QStringToCp932(a->text(QAccessible::Name));
  info.description = QStringToCp932(a->text(QAccessible::Description));
  if (QAccessibleValueInterface* v = a->valueInterface()) info.value = v->currentValue().toString().toStdString();
  if (QAccessibleTextInterface* t = a->textInterface()) info.text = QStringToCp932(t->text(0, t->characterCount()));
  return info;
}

// Does nothing where the control is missing or has no value interface, so a caller has to read the
// value back to know it was set.
void SetAccessibleValue(CDialog* dialog, int id, int value) {
  QWidget* w = WidgetOf(dialog, id);
  QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  if (a == nullptr || a->valueInterface() == nullptr) return;
  a->valueInterface()->setCurrentValue(value);
  ProcessEvents();
}

void SetAccessibleText(CDialog* dialog, int id, const std::string& text) {
  QWidget* w = WidgetOf(dialog, id);
  QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  if (a == nullptr || a->editableTextInterface() == nullptr || a->textInterface() == nullptr) return;
  // The range 0 to the character count covers the whole text: with "abc" in the box it is 0 to 3,
  // and the new text takes the place of all three characters.
  a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), Cp932ToQString(text));
  ProcessEvents();
}

void PressAccessibly(CDialog* dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(WidgetOf(dialog, id));
  QAccessibleInterface* a = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
  if (a == nullptr || a->actionInterface() == nullptr) return;
  // The control's first action, the one a screen reader offers: a press for
  // a push button, a toggle for a radio button or a check box.
  const QStringList actions = a->actionInterface()->actionNames();
  if (actions.isEmpty()) return;
  // For a push button the action starts an animated click: the button goes down now and the click
  // follows from a timer. Returning here would let a test read the dialog before its handler ran.
  a->actionInterface()->doAction(actions.first());
  // The toolkit shows the button down for a moment before it clicks.
  (void)QTest::qWaitFor([button] { return !button->isDown(); }, 5000);
  ProcessEvents();
}

// Answers 0 when nothing has the focus, which a focused window whose own id is 0 would answer too.
int FocusedId() {
  HWND f = ::GetFocus();
  return f ? f->GetDlgCtrlID() : 0;
}

// SB_CTL asks for the position of the control itself as a scroll bar, not of a bar on a window's
// edge. A missing control answers -1.
int ScrollPos(CDialog* dialog, int id) {
  CWnd* c = dialog->GetDlgItem(id);
  return c ? c->GetScrollPos(SB_CTL) : -1;
}

// SurfacePixel refuses a position it cannot read, which becomes CLR_INVALID like a missing
// control. The channels are repacked because COLORREF keeps red in its low byte: QRgb 0xFFFF8000
// comes back as 0x000080FF, without alpha.
COLORREF Pixel(CDialog* dialog, int id, int x, int y) {
  CWnd* c = id == 0 ? dialog : dialog->GetDlgItem(id);
  if (c == nullptr) return CLR_INVALID;
  QRgb p;
  if (!SurfacePixel(c->Impl()->surface, x, y, &p)) return CLR_INVALID;
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Unlike Pixel, this indexes the image directly, so x and y count device pixels whatever its
// device pixel ratio. The bounds test comes first because QImage::pixel gives no usable result
// outside the image.
COLORREF DevicePixel(CDialog* dialog, int id, int x, int y) {
  CWnd* c = dialog->GetDlgItem(id);
  if (c == nullptr) return CLR_INVALID;
  const QImage& img = c->Impl()->surface;
  if (!img.rect().contains(x, y)) return CLR_INVALID;
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// QImage's width and height ignore its device pixel ratio, so these are device pixels.
SIZE DeviceSize(CDialog* dialog, int id) {
  CWnd* c = dialog->GetDlgItem(id);
  if (c == nullptr) return SIZE{0, 0};
  return SIZE{c->Impl()->surface.width(), c->Impl()->surface.height()};
}

// A missing control gives `logical` back unchanged, as if nothing were scaled.
int DeviceEdge(CDialog* dialog, int id, int logical) {
  CWnd* c = dialog->GetDlgItem(id);
  return c ? SurfaceEdge(logical, c->Impl()->surface.devicePixelRatio()) : logical;
}

SIZE ClientSize(CDialog* dialog, int id) {
  CWnd* c = dialog->GetDlgItem(id);
  RECT r{0, 0, 0, 0};
  if (c) c->GetClientRect(&r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Walks the same list as ControlTexts, so index i means the same control in both results as long
// as the dialog's controls do not change in between.
std::vector<std::pair<int, std::string>> Controls(CDialog* dialog) {
  std::vector<std::pair<int, std::string>> out;
  for (auto& c : dialog->Impl()->controls) {
    std::string cls;
    switch (c->Impl()->kind) {
      case WindowKind::PushButton:
      case WindowKind::RadioButton:
      case WindowKind::CheckBox:
      case WindowKind::GroupBox: cls = "Button"; break;
      case WindowKind::Edit: cls = "Edit"; break;
      case WindowKind::ScrollBar: cls = "ScrollBar"; break;
      // Any kind not named above is reported as "Static", so a new kind of control needs its own
      // case to be told apart.
      default: cls = "Static"; break;
    }
    out.emplace_back(c->Impl()->id, cls);
  }
  return out;
}

std::vector<std::string> ControlTexts(CDialog* dialog) {
  std::vector<std::string> out;
  for (auto& c : dialog->Impl()->controls) {
    std::string t;
    c->GetWindowText(t);
    out.push_back(t);
  }
  return out;
}

bool IsEnabledForInput(CDialog* dialog) {
  QWidget* w = dialog->Impl()->widget;
  if (w == nullptr || !w->isEnabled()) return false;
  QWidget* modal = QApplication::activeModalWidget();
  // Input is open when no modal window is up or when the modal one is this dialog's own window.
  // Any other modal window blocks it.
  return modal == nullptr || modal == w->window();
}

SIZE WindowClientSize(CDialog* dialog) {
  QWidget* w = dialog->Impl()->widget;
  return w ? SIZE{w->width(), w->height()} : SIZE{0, 0};
}

std::string WindowTitle(CDialog* dialog) {
  QWidget* w = dialog->Impl()->widget;
  return w ? QStringToCp932(w->windowTitle()) : std::string();
}

void Minimize(CDialog* dialog, bool minimized) {
  QWidget* w = dialog->Impl()->widget;
  if (w == nullptr) return;
  if (minimized) {
    w->showMinimized();
  } else {
    w->showNormal();
  }
  ProcessEvents();
}

bool IsAboveOthers(CDialog* dialog) {
  QWidget* w = dialog->Impl()->widget;
  if (w == nullptr) return false;
  QWindow* h = w->windowHandle();
  // Once the native window exists its flags decide, since a flag set on the QWindow does not reach
  // the widget's own flags. Before that only the widget's flags can be asked.
  return h ? h->flags().testFlag(Qt::WindowStaysOnTopHint) : w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace vtest
