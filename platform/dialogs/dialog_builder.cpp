#include "platform/dialogs/private/dialog_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/data/menu.h"
#include "platform/data/private/codepage.h"
#include "platform/data/private/dialog_font.h"
#include "platform/data/private/icon.h"
#include "platform/data/private/platform_texts.h"
#include "platform/data/resources.h"
#include "platform/dialogs/private/dialog_window.h"
#include "platform/dialogs/private/scroll_bar_widget.h"
#include "platform/dialogs/private/surface_widget.h"
#include "platform/session/private/device_pixels.h"
#include "platform/toolkit/private/surface_image.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace {

constexpr int kModalFrameWidth = 3;

int MulDiv(int value, int numerator, int denominator) {
  long long p = (long long)value * numerator;
  // Rounded to the nearest, halves away from zero.
  return int(p >= 0 ? (p + denominator / 2) / denominator : (p - denominator / 2) / denominator);
}

bool IsTabStop(const DialogItem& item) { return (item.style & WS_TABSTOP) != 0; }

void ConnectCommand(QObject* sender, CWnd* dialog, CWnd* control, int id, UINT code) {
  const WPARAM wParam = WPARAM(UINT(id) & 0xFFFF) | (WPARAM(code) << 16);
  auto send = [dialog, control, wParam] { dialog->Dispatch(WM_COMMAND, wParam, LPARAM(control)); };
  if (auto* b = qobject_cast<QAbstractButton*>(sender)) {
    // A press from assistive technology comes without the focus that a click
    // or a key gives; the handlers count on the sender holding it.
    auto clicked = std::make_shared<bool>(false);
    auto press = [b, send] {
      if (!b->hasFocus() && (b->focusPolicy() & Qt::ClickFocus)) b->setFocus(Qt::OtherFocusReason);
      send();
    };
    QObject::connect(b, &QAbstractButton::clicked, b, [clicked, press] {
      *clicked = true;
      press();
    });
    // A screen reader chooses a radio button or a check box by toggling it,
    // which raises no click; a click toggles the button and then reports
    // itself within the same call. So a toggle on no click is the user's
    // choice made through assistive technology, and counts as a click. (The
    // program's own writes raise no toggle.)
    QObject::connect(b, &QAbstractButton::toggled, b, [b, clicked, press](bool on) {
      if (!on && qobject_cast<QRadioButton*>(b) != nullptr) return;
      *clicked = false;
      QTimer::singleShot(0, b, [clicked, press] {
        if (!*clicked) press();
      });
    });
  } else if (auto* e = qobject_cast<QLineEdit*>(sender)) {
    // The user's edits report themselves, just before the box says its text
    // changed. A change that is neither theirs nor the program's own write
    // (which reports itself) is assistive technology setting the text: it
    // counts as typing into the box, which takes the focus for it.
    auto edited = std::make_shared<bool>(false);
    QObject::connect(e, &QLineEdit::textEdited, e, [edited, send] {
      *edited = true;
      send();
    });
    QObject::connect(e, &QLineEdit::textChanged, e, [e, edited, send] {
      if (std::exchange(*edited, false)) return;
      if (!e->hasFocus()) e->setFocus(Qt::OtherFocusReason);
      send();
    });
  }
}

QWidget* MakeButton(const DialogItem& item, const QString& text, QWidget* window, WindowKind* kind) {
  const DWORD type = item.style & BS_TYPEMASK;
  if (type == BS_GROUPBOX) {
    auto* g = new QGroupBox(text, window);
    g->setFocusPolicy(Qt::NoFocus);
    *kind = WindowKind::GroupBox;
    return g;
  }
  if (type == BS_AUTORADIOBUTTON) {
    auto* r = new QRadioButton(text, window);
    r->setAutoExclusive(true);
    *kind = WindowKind::RadioButton;
    return r;
  }
  if (type == BS_AUTOCHECKBOX) {
    *kind = WindowKind::CheckBox;
    return new QCheckBox(text, window);
  }
  auto* p = new QPushButton(text, window);
  p->setAutoDefault(false);
  p->setDefault(type == BS_DEFPUSHBUTTON);
  *kind = WindowKind::PushButton;
  return p;
}

// `rect` may grow: a text label wider than its box is not cut.
QWidget* MakeStatic(const DialogItem& item, const QString& text, const QFont& font, WindowImpl* impl, QWidget* window,
                    QRect* rect, WindowKind* kind) {
  const DWORD type = item.style & SS_TYPEMASK;
  QWidget* w = nullptr;
  if (type == SS_OWNERDRAW) {
    w = new SurfaceWidget(impl, window);
    *kind = WindowKind::Surface;
  } else if (type == SS_ICON) {
    auto* l = new QLabel(window);
    if (HICON icon = AfxFindIcon(item.iconId)) l->setPixmap(IconPixmap(icon, 32));
    w = l;
    *kind = WindowKind::Icon;
  } else {
    auto* l = new QLabel(text, window);
    l->setTextFormat(Qt::PlainText);
    Qt::Alignment a = Qt::AlignTop;
    a |= (type == SS_RIGHT || (item.exStyle & WS_EX_RIGHT)) ? Qt::AlignRight : Qt::AlignLeft;
    l->setAlignment(a);
    l->setContextMenuPolicy(Qt::NoContextMenu);
    // The template was laid out for a narrower font: a text that does not
    // fit grows its label away from the aligned edge instead of being cut.
    const int need = QFontMetrics(font).horizontalAdvance(text) + 1;
    if (need > rect->width()) {
      if (a & Qt::AlignRight) {
        rect->setLeft(rect->right() + 1 - need);
      } else {
        rect->setWidth(need);
      }
    }
    w = l;
    *kind = WindowKind::Label;
  }
  w->setFocusPolicy(Qt::NoFocus);
  return w;
}

QWidget* MakeScrollBar(const DialogItem& item, WindowImpl* impl, QWidget* window) {
  auto* s = new ScrollBarWidget(impl, window);
  // Tab reaches a bar with WS_TABSTOP; a click never takes the focus, so
  // the mouse works the bars as if they could not have it.
  s->setFocusPolicy(IsTabStop(item) ? Qt::TabFocus : Qt::NoFocus);
  s->setContextMenuPolicy(Qt::NoContextMenu);
  s->setRange(impl->scrollMin, impl->scrollMax);
  s->setSingleStep(1);
  return s;
}

void SetUpWindow(DialogWindow* window, const DialogTemplate& tpl, WindowImpl* dimpl, QWidget* owner,
                 const QRect& client) {
  Qt::WindowFlags flags = (tpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
  if (tpl.style & WS_CAPTION) {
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
  window->setFixedSize(client.size() + QSize(2 * border, 2 * border));
  QPoint origin(0, 0);
  if (owner != nullptr) {
    origin = owner->mapToGlobal(QPoint(0, 0));
  } else if (QScreen* primary = QGuiApplication::primaryScreen()) {
    // Screen coordinates count from the primary monitor's corner, which on
    // X need not be the screen's origin.
    origin = primary->geometry().topLeft();
  }
  window->move(origin + client.topLeft());

  if (tpl.style & WS_SYSMENU) {
    dimpl->systemMenu = std::make_unique<CMenu>();
    for (const auto& [command, text] : {std::pair{SC_MOVE, PlatformTextId::SystemMenuMove},
                                        std::pair{SC_CLOSE, PlatformTextId::SystemMenuClose}}) {
      const QString shown = QString::fromUtf8(PlatformString(text).japanese);
      dimpl->systemMenu->AppendMenu(MF_STRING, command, QStringToCp932(shown).c_str());
    }
  }
}

}  // namespace

bool BuildDialog(CWnd* dialog, const DialogTemplate& tpl, QWidget* owner) {
  WindowImpl* dimpl = dialog->Impl();
  auto* window = new DialogWindow(dialog, owner);
  dimpl->kind = WindowKind::Dialog;
  dimpl->dialog = dialog;
  dimpl->id = tpl.id;
  dimpl->style = tpl.style;
  dimpl->exStyle = tpl.exStyle;
  dimpl->Attach(window);

  const QFont font = DialogFont(tpl.faceName, tpl.pointSize);
  window->setFont(font);
  const QSize base = DialogBaseUnits(font);
  auto toPixels = [&](int x, int y, int cx, int cy) {
    return QRect(MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8), MulDiv(cx, base.width(), 4),
                 MulDiv(cy, base.height(), 8));
  };
  SetUpWindow(window, tpl, dimpl, owner, toPixels(tpl.x, tpl.y, tpl.cx, tpl.cy));
  const int border = dimpl->frame;

  QWidget* previousTab = nullptr;
  std::vector<QWidget*> groupBoxes;
  // Auto radio buttons are exclusive within their group: from a control
  // with WS_GROUP up to the next one, as the dialog manager groups them.
  QButtonGroup* radioGroup = nullptr;
  for (const DialogItem& item : tpl.items) {
    if (item.style & WS_GROUP) radioGroup = nullptr;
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
    switch (item.cls) {
      case ControlClass::Button:
        w = MakeButton(item, text, window, &kind);
        if (kind == WindowKind::GroupBox) groupBoxes.push_back(w);
        if (kind == WindowKind::RadioButton) {
          if (radioGroup == nullptr) radioGroup = new QButtonGroup(window);
          radioGroup->addButton(static_cast<QAbstractButton*>(w));
        }
        break;
      case ControlClass::Edit: {
        auto* e = new QLineEdit(text, window);
        e->setFrame((item.style & WS_BORDER) != 0);
        w = e;
        kind = WindowKind::Edit;
        break;
      }
      case ControlClass::Static: w = MakeStatic(item, text, font, impl, window, &rect, &kind); break;
      case ControlClass::ScrollBar:
        w = MakeScrollBar(item, impl, window);
        kind = WindowKind::ScrollBar;
        break;
    }
    impl->kind = kind;
    ConnectCommand(w, dialog, wnd.get(), item.id, kind == WindowKind::Edit ? EN_CHANGE : BN_CLICKED);

    w->setGeometry(rect.translated(border, border));
    impl->Attach(w);
    if (kind == WindowKind::Surface) {
      impl->surface = NewSurface(impl->ClientRect().size(), SurfaceRatio(window), window->palette().window().color());
    }
    if (kind == WindowKind::PushButton || kind == WindowKind::RadioButton || kind == WindowKind::CheckBox ||
        kind == WindowKind::Edit) {
      w->setFocusPolicy(IsTabStop(item) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (IsTabStop(item)) {
      if (previousTab != nullptr) QWidget::setTabOrder(previousTab, w);
      previousTab = w;
    }
    w->installEventFilter(window);
    if (!(item.style & WS_VISIBLE)) w->hide();
    dimpl->controls.push_back(std::move(wnd));
  }
  // Group boxes only frame the controls they surround.
  for (QWidget* g : groupBoxes) g->lower();

  window->CreateNative();
  window->windowHandle()->installEventFilter(window);
  KeepLogicalSizeAcrossScreens(window);
  return true;
}
