/*
 * Builds toolkit windows from dialog templates and turns their events into Windows-style messages
 * handed to CDialog's Dispatch. Create finds the template, has DialogBuilder make the window and
 * its controls, and calls OnInitDialog; CreateModeless then shows the window, while DoModal also
 * runs a nested event loop until EndDialog stops it. An attached widget carries a pointer back to
 * its WindowImpl, and the dialog's WindowImpl owns the control objects, which DestroyWindow drops
 * together with the widgets. Closing is a request: the close button sends SC_CLOSE and Escape
 * sends IDCANCEL, and the handlers decide what follows.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "platform/device_pixels.h"
#include "platform/dialog_font.h"
#include "platform/icon.h"
#include "platform/key_state.h"
#include "platform/menu.h"
#include "platform/platform_state.h"
#include "platform/resources.h"
#include "platform/surface_image.h"
#include "platform/window_impl.h"
#include "platform/winstyle.h"

namespace {

// Dialogs inside DoModal's loop, the innermost last. Create takes the last one as owner when the
// dialog has no parent window.
std::vector<CDialog*> g_modalStack;

constexpr int kModalFrameWidth = 3;

// The id fills the low 16 bits and the notification code the high 16, so an id of -1 arrives as
// 0xFFFF.
WPARAM CommandParam(int id, UINT code) { return WPARAM(UINT(id) & 0xFFFF) | (WPARAM(code) << 16); }

int MulDiv(int value, int numerator, int denominator) {
  long long p = (long long)value * numerator;
  // Rounded to the nearest, halves away from zero.
  return int(p >= 0 ? (p + denominator / 2) / denominator : (p - denominator / 2) / denominator);
}

// Maps a scroll bar's own action to the request the application receives.
// Returns false for actions that have none.
bool ScrollRequest(int action, UINT* code) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: *code = SB_LINELEFT; return true;
    case QAbstractSlider::SliderSingleStepAdd: *code = SB_LINERIGHT; return true;
    case QAbstractSlider::SliderPageStepSub: *code = SB_PAGELEFT; return true;
    case QAbstractSlider::SliderPageStepAdd: *code = SB_PAGERIGHT; return true;
    case QAbstractSlider::SliderToMinimum: *code = SB_LEFT; return true;
    case QAbstractSlider::SliderToMaximum: *code = SB_RIGHT; return true;
    case QAbstractSlider::SliderMove: *code = SB_THUMBTRACK; return true;
    default: return false;
  }
}

// The position has only 16 bits in the message: 70000 would arrive as 4464. The bar's CWnd pointer
// goes along so that a handler can tell which bar moved.
void SendHScroll(CDialog* dialog, CWnd* bar, UINT code, int pos) {
  dialog->Dispatch(WM_HSCROLL, WPARAM(code & 0xFFFF) | (WPARAM(pos & 0xFFFF) << 16), LPARAM(bar));
}

// A scroll bar that moves only when the program sets its position: every
// user action is turned into a WM_HSCROLL request and the bar's own move is
// undone first.
class ScrollBarWidget : public QScrollBar {
 public:
  ScrollBarWidget(WindowImpl* impl, QWidget* parent) : QScrollBar(Qt::Horizontal, parent), m_impl(impl) {
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    // The base class emits this signal from within mouseReleaseEvent, so setting m_endSent here
    // keeps that method from sending a second SB_ENDSCROLL.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
      int pos = value();
      SendHScroll(m_impl->dialog, m_impl->wnd, SB_THUMBPOSITION, pos);
      SendHScroll(m_impl->dialog, m_impl->wnd, SB_ENDSCROLL, 0);
      m_endSent = true;
    });
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Cleared before the base class acts, so that this press gets an end marker of its own.
    m_endSent = false;
    QScrollBar::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Read before the base call, which ends a thumb drag and would leave nothing to tell it from
    // an arrow click.
    bool wasDragging = isSliderDown();
    QScrollBar::mouseReleaseEvent(e);
    // Arrow and trough clicks end with SB_ENDSCROLL as well; a thumb drag
    // already sent it on release.
    if (!wasDragging && !m_endSent && e->button() == Qt::LeftButton) {
      SendHScroll(m_impl->dialog, m_impl->wnd, SB_ENDSCROLL, 0);
    }
    m_endSent = true;
  }
  // Ignored wheel and key events go on to the parent widget, so neither moves the bar by itself.
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }

 private:
  void OnAction(int action) {
    UINT code;
    if (!ScrollRequest(action, &code)) return;
    // The signal comes after the toolkit has moved the slider position but before it commits it as
    // the value. With value 10 and a step of 5 the position is 15: that is kept for the message
    // and the bar put back to 10. The undo must come before the dispatch, or it would overwrite a
    // position the handler sets.
    int thumb = sliderPosition();
    setSliderPosition(value());
    SendHScroll(m_impl->dialog, m_impl->wnd, code, thumb);
  }
  WindowImpl* m_impl;
  // True while no SB_ENDSCROLL is owed: before the first press and again after a release.
  bool m_endSent = true;
};

// Zero means that the dialog does not pass the key on as WM_KEYDOWN.
int VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

bool IsTabStop(const DialogItem& item) { return (item.style & WS_TABSTOP) != 0; }

// Moves the control object into the dialog's list. Controls are added in template order, and
// MoveTabFocus and the initial focus in Create rely on that order. The widget is not owned here
// but by its parent window.
void AttachControl(CDialog* dialog, WindowImpl* dimpl, std::unique_ptr<CWnd> wnd, QWidget* w,
                   const DialogItem& item, WindowKind kind) {
  WindowImpl* impl = wnd->Impl();
  impl->kind = kind;
  impl->dialog = dialog;
  impl->id = item.id;
  impl->style = item.style;
  impl->exStyle = item.exStyle;
  impl->Attach(w);
  dimpl->controls.push_back(std::move(wnd));
}

}  // namespace

// ---------------------------------------------------------------------------
// WindowImpl

WindowImpl* WindowImpl::Of(const QWidget* widget) {
  // Gives null for a widget that was never attached, such as one the toolkit made for itself.
  if (widget == nullptr) return nullptr;
  QVariant v = widget->property("velorinWindow");
  return v.isValid() ? static_cast<WindowImpl*>(v.value<void*>()) : nullptr;
}

// The property holds a bare pointer, so this object must outlive every lookup through the widget.
void WindowImpl::Attach(QWidget* w) {
  widget = w;
  w->setProperty("velorinWindow", QVariant::fromValue<void*>(this));
}

// Gives the size in client coordinates, so the corner is always 0,0 and not the inset inside the
// widget. A 100 x 20 widget with a static edge and no frame gives 98 x 18; one smaller than its
// borders gives zero, not a negative size.
QRect WindowImpl::ClientRect() const {
  if (!widget) return {};
  QRect r(QPoint(0, 0), widget->size());
  if (exStyle & WS_EX_STATICEDGE) r.adjust(1, 1, -1, -1);
  r.adjust(frame, frame, -frame, -frame);
  if (r.width() < 0) r.setWidth(0);
  if (r.height() < 0) r.setHeight(0);
  return QRect(0, 0, r.width(), r.height());
}

void WindowImpl::SurfaceChanged() {
  if (widget) widget->update();
}

// ---------------------------------------------------------------------------
// SurfaceWidget

SurfaceWidget::SurfaceWidget(WindowImpl* impl, QWidget* parent) : QWidget(parent), m_impl(impl) {
  // With this attribute the toolkit does not clear the background first, so whatever paintEvent
  // leaves out keeps undefined pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int edge = (m_impl->exStyle & WS_EX_STATICEDGE) ? 1 : 0;
  if (edge) {
    // Sunken edge: shadow on the top and left, light on the bottom and right.
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  }
  p.drawImage(edge, edge, m_impl->surface);
}

// ---------------------------------------------------------------------------
// DialogWindow

DialogWindow::DialogWindow(CDialog* dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog) {}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter clicks the focused push button, which then reports its own id through the clicked
    // handler. With the focus elsewhere, or in another window, it counts as IDOK.
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button != nullptr && button->window() == this) {
      button->click();
    } else {
      m_dialog->Dispatch(WM_COMMAND, CommandParam(IDOK, BN_CLICKED), 0);
    }
    return;
  }
  // Sent as a command in place of QDialog's own reject, so that OnCancel or an override of it
  // decides.
  if (key == Qt::Key_Escape) {
    m_dialog->Dispatch(WM_COMMAND, CommandParam(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (key == Qt::Key_F1) {
    m_dialog->Dispatch(WM_COMMAND, CommandParam(int(ID_HELP), 0), 0);
    return;
  }
  // Keys no control took reach the dialog as WM_KEYDOWN.
  if (const int virtualKey = VirtualKeyOf(key)) {
    MessageKeyState state(e->modifiers());
    m_dialog->Dispatch(WM_KEYDOWN, WPARAM(virtualKey), LPARAM(1));
  }
  e->ignore();
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* e) {
  // A window coming into view reaches the application as WM_PAINT. Returning false lets the
  // toolkit do its own painting as well.
  if (e->type() == QEvent::Expose && watched == windowHandle()) {
    if (windowHandle()->isExposed()) m_dialog->Dispatch(WM_PAINT, 0, 0);
    return false;
  }
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                     !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (tab) {
      // The toolkit offers a key as ShortcutOverride before it sends the KeyPress. Both are
      // claimed here, but only the second moves the focus, or one Tab would advance two controls.
      if (e->type() == QEvent::KeyPress) MoveTabFocus(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
      e->accept();
      return true;
    }
    bool altSpace = k->key() == Qt::Key_Space && (k->modifiers() & Qt::AltModifier);
    bool menuKey = k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier));
    // In an edit box the menu key opens the box's own menu, as users expect.
    if (menuKey && qobject_cast<QLineEdit*>(watched) != nullptr) return false;
    if (altSpace || menuKey) {
      if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
      }
      // The watched object can also be the native window handle, which is no widget; the menu then
      // opens at the dialog's own corner.
      QWidget* w = qobject_cast<QWidget*>(watched);
      QPoint at = w ? w->mapToGlobal(QPoint(0, w->height())) : mapToGlobal(QPoint(0, 0));
      if (altSpace) at = mapToGlobal(QPoint(0, 0));
      ShowSystemMenu(m_dialog, at);
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

bool DialogWindow::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    // The filter is installed on the controls and the native window, not on the dialog widget, so
    // keys delivered to the dialog itself are passed through it here.
    if (eventFilter(this, e)) return true;
  }
  return QDialog::event(e);
}

void DialogWindow::MoveTabFocus(bool backward) {
  // The dialog manager's rule: the next control in template order that has
  // WS_TABSTOP and can take the focus, wrapping around.
  std::vector<QWidget*> stops;
  for (auto& c : m_dialog->Impl()->controls) {
    WindowImpl* impl = c->Impl();
    if ((impl->style & WS_TABSTOP) && impl->widget && impl->widget->isVisible() && impl->widget->isEnabled()) {
      stops.push_back(impl->widget);
    }
  }
  if (stops.empty()) return;
  QWidget* current = QApplication::focusWidget();
  // While the application has no keyboard focus, the window still remembers which of its children
  // had it last.
  if (current == nullptr) current = focusWidget();
  auto it = std::find(stops.begin(), stops.end(), current);
  // When the focus is on none of the stops, forward begins at the first and backward at the last.
  size_t index = 0;
  if (it != stops.end()) {
    size_t at = size_t(it - stops.begin());
    // Adding the size before taking one off keeps the unsigned index from wrapping below zero.
    // With 3 stops, backward from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
    index = backward ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  } else if (backward) {
    index = stops.size() - 1;
  }
  stops[index]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void DialogWindow::closeEvent(QCloseEvent* e) {
  // Refused first, so the toolkit leaves the window open and the SC_CLOSE handling decides its
  // fate.
  e->ignore();
  m_dialog->Dispatch(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* e) {
  // While the window captures the mouse, its buttons belong to the
  // application (a right button release, say, is a command of its own).
  if (QWidget::mouseGrabber() == this) return;
  if (m_dialog->GetSystemMenu(FALSE) != nullptr) ShowSystemMenu(m_dialog, e->globalPos());
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* e) {
  UINT message = 0;
  if (e->button() == Qt::LeftButton) message = WM_LBUTTONUP;
  if (e->button() == Qt::RightButton) message = WM_RBUTTONUP;
  if (message == 0) return;
  // Positions count from the client area inside the drawn frame: with a frame of 3, widget x 10 is
  // sent as 7. They travel as signed 16-bit halves, since a captured mouse can be released outside
  // the window; -5 becomes 0xFFFB.
  const int frame = m_dialog->Impl()->frame;
  QPoint p = e->position().toPoint() - QPoint(frame, frame);
  LPARAM lp = LPARAM(WORD(std::int16_t(p.x()))) | (LPARAM(WORD(std::int16_t(p.y()))) << 16);
  m_dialog->Dispatch(message, 0, lp);
}

void DialogWindow::paintEvent(QPaintEvent* e) {
  WindowImpl* impl = m_dialog->Impl();
  // A minimized window shows only its surface, with no frame or controls' background around it.
  if (isMinimized() && !impl->surface.isNull()) {
    QPainter p(this);
    p.drawImage(0, 0, impl->surface);
    return;
  }
  QDialog::paintEvent(e);
  if (impl->frame > 0) {
    // A raised edge, light on the top and left, dark on the bottom and
    // right; the rest of the frame is the window's face.
    QPainter p(this);
    const int r = width() - 1, b = height() - 1;
    const QColor light[] = {QColor(227, 227, 227), QColor(255, 255, 255)};
    const QColor dark[] = {QColor(105, 105, 105), QColor(160, 160, 160)};
    // The first pass draws the outer ring and the second the inner one, using two of the three
    // frame pixels. Dark lines come after the light ones and so take the corners they share.
    for (int i = 0; i < 2; ++i) {
      p.setPen(light[i]);
      p.drawLine(i, i, r - i, i);
      p.drawLine(i, i, i, b - i);
      p.setPen(dark[i]);
      p.drawLine(i, b - i, r - i, b - i);
      p.drawLine(r - i, i, r - i, b - i);
    }
  }
}

// ---------------------------------------------------------------------------
// DialogBuilder

bool DialogBuilder::Build(CDialog* dialog, const DialogTemplate& tpl, QWidget* owner) {
  // Expects that no window is attached to the dialog, which Create ensures by calling
  // DestroyWindow first. The new window stays hidden; showing it is left to CreateModeless and
  // DoModal.
  WindowImpl* dimpl = dialog->Impl();
  auto* window = new DialogWindow(dialog, owner);
  dimpl->kind = WindowKind::Dialog;
  dimpl->dialog = dialog;
  dimpl->id = tpl.id;
  dimpl->style = tpl.style;
  dimpl->exStyle = tpl.exStyle;
  dimpl->Attach(window);

  // Set before any control exists: the controls inherit this font, and the base units measured
  // from it scale every template coordinate.
  QFont font = DialogFont(tpl.faceName, tpl.pointSize);
  window->setFont(font);
  const QSize base = DialogBaseUnits(font);
  // Template units are quarters of the average character width and eighths of the character
  // height. With base units of 7 x 14, an item of 50 x 14 becomes 88 x 25 pixels, as 87.5 and 24.5
  // round up.
  auto toPixels = [&](int x, int y, int cx, int cy) {
    return QRect(MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8), MulDiv(cx, base.width(), 4),
                 MulDiv(cy, base.height(), 8));
  };

  Qt::WindowFlags flags = (tpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
  if (tpl.style & WS_CAPTION) {
    // CustomizeWindowHint drops the toolkit's default title bar buttons, so a caption without
    // WS_SYSMENU has no close button.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (tpl.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  window->setWindowFlags(flags);
  window->setWindowTitle(Cp932ToQString(tpl.caption ? tpl.caption : ""));
  window->setSizeGripEnabled(false);

  // The template gives the client area. A popup with a modal frame and no
  // caption gets no decoration from the window manager, so the layer draws
  // its frame around the client area itself.
  const int border = ((tpl.style & DS_MODALFRAME) && !(tpl.style & WS_CAPTION)) ? kModalFrameWidth : 0;
  dimpl->frame = border;
  QRect frame = toPixels(tpl.x, tpl.y, tpl.cx, tpl.cy);
  // The frame is added outside the template's size: a border of 3 makes the window 6 pixels wider
  // and taller, and the controls are shifted by 3 to match.
  window->setFixedSize(frame.size() + QSize(2 * border, 2 * border));
  QPoint origin(0, 0);
  if (owner != nullptr) {
    origin = owner->mapToGlobal(QPoint(0, 0));
  } else if (QScreen* primary = QGuiApplication::primaryScreen()) {
    // Screen coordinates count from the primary monitor's corner, which on
    // X need not be the screen's origin.
    origin = primary->geometry().topLeft();
  }
  window->move(origin + frame.topLeft());

  if (tpl.style & WS_SYSMENU) {
    dimpl->systemMenu = std::make_unique<CMenu>();
    dimpl->systemMenu->AppendMenu(MF_STRING, SC_MOVE, QStringToCp932(QStringLiteral("移動(&M)")).c_str());
    dimpl->systemMenu->AppendMenu(MF_STRING, SC_CLOSE, QStringToCp932(QStringLiteral("閉じる(&C)\tAlt+F4")).c_str());
  }

  // The last tab stop placed so far. Chaining each new one behind it gives the toolkit the
  // template's tab order too.
  QWidget* previousTab = nullptr;
  std::vector<QWidget*> groupBoxes;
  for (const DialogItem& item : tpl.items) {
    QRect rect = toPixels(item.x, item.y, item.cx, item.cy);
    const QString text = Cp932ToQString(item.text ? item.text : "");
    std::unique_ptr<CWnd> wnd =
        item.cls == ControlClass::ScrollBar ? std::unique_ptr<CWnd>(new CScrollBar) : std::make_unique<CWnd>();
    WindowImpl* impl = wnd->Impl();
    impl->dialog = dialog;
    impl->style = item.style;
    impl->exStyle = item.exStyle;
    impl->id = item.id;
    QWidget* w = nullptr;
    WindowKind kind = WindowKind::Label;
    // Remains valid after wnd is moved into the dialog's list, as only the ownership changes
    // hands. The handlers below send it as LPARAM.
    CWnd* raw = wnd.get();
    const int id = item.id;

    switch (item.cls) {
      case ControlClass::Button: {
        DWORD type = item.style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) {
          auto* g = new QGroupBox(text, window);
          g->setFocusPolicy(Qt::NoFocus);
          groupBoxes.push_back(g);
          w = g;
          kind = WindowKind::GroupBox;
          break;
        }
        QAbstractButton* b = nullptr;
        if (type == BS_AUTORADIOBUTTON) {
          auto* r = new QRadioButton(text, window);
          // Exclusive among buttons with the same parent. All are children of the window, even
          // those drawn inside a group box, so a dialog's radio buttons form one group.
          r->setAutoExclusive(true);
          b = r;
          kind = WindowKind::RadioButton;
        } else if (type == BS_AUTOCHECKBOX) {
          b = new QCheckBox(text, window);
          kind = WindowKind::CheckBox;
        } else {
          auto* p = new QPushButton(text, window);
          // Otherwise QDialog would make a button the default as it gains the focus; here the
          // template's style alone chooses it.
          p->setAutoDefault(false);
          p->setDefault(type == BS_DEFPUSHBUTTON);
          b = p;
          kind = WindowKind::PushButton;
        }
        QObject::connect(b, &QAbstractButton::clicked, window, [dialog, raw, id] {
          dialog->Dispatch(WM_COMMAND, CommandParam(id, BN_CLICKED), LPARAM(raw));
        });
        w = b;
        break;
      }
      case ControlClass::Edit: {
        auto* e = new QLineEdit(text, window);
        e->setFrame((item.style & WS_BORDER) != 0);
        // textEdited fires for the user's typing but not for setText, so a text set by the program
        // sends no EN_CHANGE.
        QObject::connect(e, &QLineEdit::textEdited, window, [dialog, raw, id] {
          dialog->Dispatch(WM_COMMAND, CommandParam(id, EN_CHANGE), LPARAM(raw));
        });
        w = e;
        kind = WindowKind::Edit;
        break;
      }
      case ControlClass::Static: {
        DWORD type = item.style & SS_TYPEMASK;
        if (type == SS_OWNERDRAW) {
          auto* s = new SurfaceWidget(impl, window);
          w = s;
          kind = WindowKind::Surface;
        } else if (type == SS_ICON) {
          auto* l = new QLabel(window);
          HICON icon = AfxFindIcon(item.iconId);
          // An unknown icon id leaves the label blank and the dialog is still built.
          if (icon != nullptr) l->setPixmap(IconPixmap(icon, 32));
          w = l;
          kind = WindowKind::Icon;
        } else {
          auto* l = new QLabel(text, window);
          // Keeps the toolkit from taking a text that looks like markup for rich text.
          l->setTextFormat(Qt::PlainText);
          Qt::Alignment a = Qt::AlignTop;
          a |= (type == SS_RIGHT || (item.exStyle & WS_EX_RIGHT)) ? Qt::AlignRight : Qt::AlignLeft;
          l->setAlignment(a);
          l->setContextMenuPolicy(Qt::NoContextMenu);
          // The template was laid out for a narrower font: a text that does
          // not fit grows its label away from the aligned edge instead of
          // being cut.
          const int need = QFontMetrics(font).horizontalAdvance(text) + 1;
          if (need > rect.width()) {
            if (a & Qt::AlignRight) {
              // right() is the last column inside the rectangle, hence the + 1. With left 10,
              // width 40 and a need of 50, right is 49 and left becomes 0, so the right edge stays
              // in place.
              rect.setLeft(rect.right() + 1 - need);
            } else {
              rect.setWidth(need);
            }
          }
          w = l;
          kind = WindowKind::Label;
        }
        w->setFocusPolicy(Qt::NoFocus);
        break;
      }
      case ControlClass::ScrollBar: {
        auto* s = new ScrollBarWidget(impl, window);
        s->setFocusPolicy(Qt::NoFocus);
        s->setContextMenuPolicy(Qt::NoContextMenu);
        s->setRange(impl->scrollMin, impl->scrollMax);
        s->setSingleStep(1);
        w = s;
        kind = WindowKind::ScrollBar;
        break;
      }
    }

    w->setGeometry(rect.translated(border, border));
    if (kind == WindowKind::Surface) {
      QRect client = impl->ClientRect();
      impl->surface = NewSurface(client.size(), SurfaceRatio(window), window->palette().window().color());
    }
    if (kind == WindowKind::PushButton || kind == WindowKind::RadioButton || kind == WindowKind::CheckBox ||
        kind == WindowKind::Edit) {
      // A control without WS_TABSTOP can still be focused with the mouse, but Tab passes it by.
      w->setFocusPolicy(IsTabStop(item) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (IsTabStop(item)) {
      if (previousTab != nullptr) QWidget::setTabOrder(previousTab, w);
      previousTab = w;
    }
    w->installEventFilter(window);
    // Hidden explicitly, because showing the window shows every child that was not.
    if (!(item.style & WS_VISIBLE)) w->hide();
    AttachControl(dialog, dimpl, std::move(wnd), w, item, kind);
  }
  // Group boxes only frame the controls they surround.
  for (QWidget* g : groupBoxes) g->lower();

  // Creates the native window now; until then windowHandle() is null and there would be nothing to
  // watch for expose events.
  window->winId();
  window->windowHandle()->installEventFilter(window);
  KeepLogicalSizeAcrossScreens(window);
  return true;
}

// ---------------------------------------------------------------------------
// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

CDialog* InnermostModalDialog() { return g_modalStack.empty() ? nullptr : g_modalStack.back(); }

bool CDialog::Create() {
  const DialogTemplate* tpl = AfxFindDialogTemplate(int(m_templateId));
  if (tpl == nullptr || QApplication::instance() == nullptr) return false;
  DestroyWindow();
  // Reset before OnInitDialog, which may already call EndDialog; the callers then find m_ended set
  // and never show the window.
  m_ended = false;
  m_result = 0;
  QWidget* owner = nullptr;
  if (m_parent != nullptr && m_parent->Impl()->widget) {
    owner = m_parent->Impl()->widget;
  } else if (CDialog* d = InnermostModalDialog()) {
    owner = d->Impl()->widget;
  }
  if (!DialogBuilder::Build(this, *tpl, owner)) return false;
  // FALSE means that the handler has placed the focus itself. The search does not ask for visible
  // controls, since the window is not shown yet.
  if (OnInitDialog()) {
    for (auto& c : m_impl->controls) {
      if ((c->Impl()->style & WS_TABSTOP) && c->Impl()->widget && c->Impl()->widget->isEnabled()) {
        c->Impl()->widget->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
  return true;
}

bool CDialog::CreateModeless() {
  if (!Create()) return false;
  if (!m_ended) {
    m_impl->widget->show();
    m_impl->widget->activateWindow();
  }
  return true;
}

// Returns -1 when the window cannot be created, otherwise the result given to EndDialog, or 0 if
// the loop stopped without it.
INT_PTR CDialog::DoModal() {
  if (!Create()) return -1;
  m_running = true;
  if (!m_ended) {
    QEventLoop loop;
    m_impl->loop = &loop;
    g_modalStack.push_back(this);
    QWidget* w = m_impl->widget;
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->activateWindow();
    if (auto hook = std::move(AfxPlatformState().nextModalHook)) {
      // Cleared so that the hook serves this dialog alone; a moved-from function need not be
      // empty.
      AfxPlatformState().nextModalHook = nullptr;
      QTimer::singleShot(0, w, [hook, w] { hook(w); });
    }
    // Asked again because showing the window can run handlers that end the dialog. An exit
    // requested before the loop starts has no effect, so exec would then wait on a hidden window.
    if (!m_ended) loop.exec(QEventLoop::DialogExec);
    g_modalStack.erase(std::remove(g_modalStack.begin(), g_modalStack.end(), this), g_modalStack.end());
    m_impl->loop = nullptr;
  }
  m_running = false;
  DestroyWindow();
  return m_result;
}

// Only records the result, hides the window and stops the loop. Handlers of that window may still
// be on the stack, so its destruction is left to DoModal, a later Create or the destructor.
void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (m_impl->widget) m_impl->widget->hide();
  if (m_impl->loop != nullptr) m_impl->loop->exit(0);
}

void CDialog::DestroyWindow() {
  // Without a window there is nothing to do, so Create, DoModal and the destructor can all call
  // this freely.
  if (!m_impl->widget) return;
  for (auto& [id, timer] : m_impl->timers) {
    delete timer;
    --AfxPlatformState().liveTimers;
  }
  m_impl->timers.clear();
  if (QWidget::mouseGrabber() == m_impl->widget) m_impl->widget->releaseMouse();
  QWidget* w = m_impl->widget;
  m_impl->controls.clear();
  m_impl->systemMenu.reset();
  // Cleared before the delete, so that code run while the window goes down finds none and a nested
  // call returns at once.
  m_impl->widget = nullptr;
  delete w;
}

// TRUE asks Create to focus the first enabled tab stop.
BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }
void CDialog::OnPaint() { Default(); }
