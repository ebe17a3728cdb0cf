/*
 * Plays the user's part on a dialog through Qt events, and replaces system services with answers a
 * test chooses. Input goes to a widget found by control id, by the focus or by the mouse capture,
 * and ProcessEvents then lets the dialog react before the helper returns, except for the right
 * clicks. StartOffscreen has to run first, because widgets, clipboard and timers need the
 * application object. The replacement services are static objects whose addresses go into the
 * shared platform state. Null there selects the system's own service, and ResetHooks puts that
 * back.
 */
#include "platform/testing/testing.h"

#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/data/private/toolkit_language.h"
#include "platform/services/private/file_access.h"
#include "platform/session/private/clipboard.h"
#include "platform/session/private/topmost_support.h"
#include "platform/session/screen.h"
#include "platform/testing/event_watch.h"
#include "platform/testing/private/control_widget.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/surface_image.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/refresh_rates.h"

namespace vtest {

namespace {

// Set by Activate and used by FocusTarget as its last resort. The QPointer turns null when the
// widget is destroyed, so a dialog that is gone leaves no dangling pointer.
QPointer<QWidget> g_lastActivated;

// Where a key press goes: the focus, else the active window, else the
// dialog in front (the offscreen platform can leave no window active after
// a popup closes).
QWidget* FocusTarget() {
  QWidget* w = QApplication::focusWidget();
  if (w == nullptr) w = QApplication::activeWindow();
  if (w == nullptr) {
    if (WindowImpl* innermost = InnermostModal()) w = innermost->widget;
  }
  // This can still be null, so callers have to check the result.
  if (w == nullptr) w = g_lastActivated;
  return w;
}

// Declared ahead because Press and PressOn use it before its definition. Both unnamed namespaces
// in this file are the same one, so the two match.
void KeyClick(QWidget* w, Key key);

}  // namespace

// Only the first call has an effect; later calls return at once and their arguments are ignored.
void StartOffscreen(int argc, char** argv) {
  static QApplication* app = nullptr;
  if (app != nullptr) return;
  // The offscreen platform, with the screens a test's configuration gives.
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  // Tests for a prefix, so a value such as "offscreen:configfile=..." keeps its configuration,
  // while an unset variable or "xcb" is replaced. This has to happen before the QApplication is
  // built, which reads the variable.
  if (asked == nullptr || std::string(asked).rfind("offscreen", 0) != 0) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The offscreen platform has no pointer to grab and no window stacking;
  // its warnings about them (one per mouse capture or raise) say nothing
  // about the program and would bury what does.
  static QtMessageHandler next =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // A message handler is a plain function pointer, so this lambda can capture nothing. It
        // reaches `next` only because that variable is static.
        if (message.startsWith(QLatin1String("This plugin does not support"))) return;
        if (next != nullptr) {
          next(type, context, message);
        } else {
          std::fprintf(stderr, "%s\n", qPrintable(message));
        }
      });
  // QApplication keeps a reference to the argument count, so the count has to outlive this call;
  // the parameter would not. `argv` is passed on as it is and must stay valid too.
  static int s_argc = argc;
  app = new QApplication(s_argc, argv);
  // A fixed style keeps the controls' geometry independent of the desktop's theme. ClickScrollBar
  // and DragThumb ask this style where the parts of a bar lie.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Otherwise closing one test's last window would ask the application to quit, which would end
  // event loops that later dialogs run.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallToolkitTranslation();
}

// Delivers what is already posted, then handles what is pending. It does not wait, so a timer that
// is not yet due stays unfired.
void ProcessEvents() {
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

void Activate(CDialog* dialog) {
  QWidget* w = dialog->Impl()->widget;
  g_lastActivated = w;
  w->show();
  w->activateWindow();
  // activateWindow only asks the window system. This also sets Qt's own idea of the active window,
  // which focus and key delivery follow. The wait below is bounded and its result dropped, so the
  // call goes on even if the window never turns active.
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w, 1000);
  ProcessEvents();
}

void Click(CDialog* dialog, int id) {
  QWidget* w = WidgetOf(dialog, id);
  if (w == nullptr) return;
  // The click lands in the middle of the widget, in the widget's own coordinates.
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  ProcessEvents();
}

void RightClickBackground(CDialog* dialog) {
  QWidget* w = dialog->Impl()->widget;
  // The event goes straight to the dialog's widget, so it counts as a click on the background even
  // if a control covers that corner.
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(w, &e);
}

void RightClick(CDialog* dialog, int id) {
  QWidget* w = WidgetOf(dialog, id);
  if (w == nullptr) return;
  QContextMenuEvent e(QContextMenuEvent::Mouse, w->rect().center(), w->mapToGlobal(w->rect().center()));
  // sendEvent is synchronous: if the handler runs a menu's own loop, this returns only after the
  // menu has closed. Unlike Click, no ProcessEvents follows.
  QApplication::sendEvent(w, &e);
}

void Press(Key key) { KeyClick(FocusTarget(), key); }

void PressOn(CDialog* dialog, int id, Key key) { KeyClick(WidgetOf(dialog, id), key); }

namespace {

// A null widget is ignored, so Press with no target and PressOn with a missing control do nothing.
// Each case sends a press and a release.
void KeyClick(QWidget* w, Key key) {
  if (w == nullptr) return;
  switch (key) {
    case Key::Enter: QTest::keyClick(w, Qt::Key_Return); break;
    case Key::Escape: QTest::keyClick(w, Qt::Key_Escape); break;
    case Key::Tab: QTest::keyClick(w, Qt::Key_Tab); break;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab with Shift held, and not as Key_Tab
    // with a modifier.
    case Key::BackTab: QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier); break;
    case Key::Space: QTest::keyClick(w, Qt::Key_Space); break;
    case Key::Left: QTest::keyClick(w, Qt::Key_Left); break;
    case Key::Right: QTest::keyClick(w, Qt::Key_Right); break;
    case Key::Up: QTest::keyClick(w, Qt::Key_Up); break;
    case Key::Down: QTest::keyClick(w, Qt::Key_Down); break;
    case Key::Backspace: QTest::keyClick(w, Qt::Key_Backspace); break;
    case Key::SelectAll: QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); break;
    case Key::Paste: QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); break;
    case Key::F1: QTest::keyClick(w, Qt::Key_F1); break;
    case Key::Menu: QTest::keyClick(w, Qt::Key_Menu); break;
    case Key::ShiftF10: QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier); break;
    case Key::AltSpace: QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier); break;
    case Key::Cut: QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier); break;
    case Key::Undo: QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); break;
    case Key::ShiftLeft: QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier); break;
    case Key::ShiftRight: QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier); break;
    case Key::ShiftUp: QTest::keyClick(w, Qt::Key_Up, Qt::ShiftModifier); break;
    case Key::ShiftDown: QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier); break;
    case Key::Home: QTest::keyClick(w, Qt::Key_Home); break;
    case Key::End: QTest::keyClick(w, Qt::Key_End); break;
    case Key::PageUp: QTest::keyClick(w, Qt::Key_PageUp); break;
    case Key::PageDown: QTest::keyClick(w, Qt::Key_PageDown); break;
  }
  ProcessEvents();
}

}  // namespace

void Type(const std::string& text) {
  // The target is picked once, so the whole text goes to this widget even if a key moves the focus
  // on the way.
  QWidget* w = FocusTarget();
  if (w == nullptr) return;
  // Key by key; characters without a key of their own arrive as text, the
  // way an input method delivers them.
  const QString s = Cp932ToQString(text);
  for (qsizetype i = 0; i < s.size(); ++i) {
    QString unit(s[i]);
    // A character outside the basic plane takes two UTF-16 units. They are joined here so that one
    // event carries both; half a pair is not a character.
    if (s[i].isHighSurrogate() && i + 1 < s.size()) unit += s[++i];
    // Printable ASCII, 0x20 to 0x7E, goes as real key clicks: "A" is 0x41 and takes this branch.
    // Hiragana "あ" is 0x3042 and a line feed is 0x0A, so both go below as an unknown key that
    // carries text.
    if (unit.size() == 1 && unit[0].unicode() >= 0x20 && unit[0].unicode() < 0x7F) {
      QTest::keyClick(w, char(unit[0].unicode()));
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, unit);
      QApplication::sendEvent(w, &release);
    }
  }
  ProcessEvents();
}

void Focus(CDialog* dialog, int id) {
  if (QWidget* w = WidgetOf(dialog, id)) {
    // The reason matters to the widget: a line edit selects all its text when Tab brings the
    // focus, but not when the mouse does.
    w->setFocus(Qt::MouseFocusReason);
    ProcessEvents();
  }
}

void SetClipboardText(const std::string& text) { QApplication::clipboard()->setText(Cp932ToQString(text)); }

void SetClipboardUtf8(const std::string& text) {
  // The explicit length keeps text after an embedded zero byte, which a plain C string would cut
  // off.
  QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

std::string ClipboardText() { return QStringToCp932(QApplication::clipboard()->text()); }

void SetClipboardRichData() {
  auto* data = new QMimeData;
  data->setText(QStringLiteral("rich"));
  data->setHtml(QStringLiteral("<b>rich</b>"));
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  data->setImageData(image);
  // The clipboard takes ownership of `data`, so it must not be deleted or used here afterwards.
  QApplication::clipboard()->setMimeData(data);
}

std::vector<std::string> ClipboardFormats() {
  std::vector<std::string> out;
  if (const QMimeData* data = QApplication::clipboard()->mimeData()) {
    for (const QString& format : data->formats()) out.push_back(format.toStdString());
  }
  return out;
}

// Rebuilds the style option from the bar's current state, asks the style for the rectangle of the
// wanted part and clicks its centre. The option is set to horizontal, so the helper suits
// horizontal bars only.
void ClickScrollBar(CDialog* dialog, int id, ScrollPart part) {
  auto* bar = qobject_cast<QScrollBar*>(WidgetOf(dialog, id));
  if (bar == nullptr) return;
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = Qt::Horizontal;
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  // The troughs lie between an arrow and the thumb, so their rectangles depend on this position as
  // well as on the range and page step.
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  opt.upsideDown = bar->invertedAppearance();
  QStyle::SubControl sc = QStyle::SC_ScrollBarSubLine;
  switch (part) {
    case ScrollPart::LeftArrow: sc = QStyle::SC_ScrollBarSubLine; break;
    case ScrollPart::RightArrow: sc = QStyle::SC_ScrollBarAddLine; break;
    case ScrollPart::LeftTrough: sc = QStyle::SC_ScrollBarSubPage; break;
    case ScrollPart::RightTrough: sc = QStyle::SC_ScrollBarAddPage; break;
  }
  QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
  ProcessEvents();
}

// Turns each value into the point where the thumb's centre would then be, and moves the pointer
// there. For positions {3, 7} that is a press at the current value, a move to 3, a move to 7 and a
// release at 7. An empty list gives a press and a release without a move.
void DragThumb(CDialog* dialog, int id, const std::vector<int>& positions) {
  auto* bar = qobject_cast<QScrollBar*>(WidgetOf(dialog, id));
  if (bar == nullptr) return;
  // Works out the thumb's centre for any value without changing the bar, by putting that value in
  // the option in place of the current one.
  auto thumbCenter = [bar](int value) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
  };
  // Pressing the thumb at its centre keeps the pointer's offset within it constant, so moving to
  // another value's centre asks for that value. Where the range has more steps than the bar has
  // pixels, the result can be rounded.
  QPoint start = thumbCenter(bar->value());
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
  QPoint last = start;
  for (int p : positions) {
    last = thumbCenter(p);
    // A move has no button that caused it, hence NoButton, but the held buttons must include the
    // left one or the bar does not treat it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(last), QPointF(bar->mapToGlobal(last)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    // Lets the dialog handle this position before the next move arrives.
    ProcessEvents();
  }
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, last);
  ProcessEvents();
}

// Only the pointer is stored, so the screen object has to live until another one is set or
// ResetHooks runs.
void SetScreen(const ScreenSource* screen) { AfxPlatformState().test.screen = screen; }

void HoldTimers(bool hold) { HoldWindowTimers(hold); }

namespace {

class NoMemory : public BlockMemory {
 public:
  // Null for any size is how this allocator reports that memory has run out.
  std::unique_ptr<char[]> Allocate(std::size_t) override { return nullptr; }
};

class AnsweredStacking : public WindowStacking {
 public:
  bool canKeepOnTop = false;
  bool CanKeepWindowsOnTop() const override { return canKeepOnTop; }
};

class FixedRefreshRates : public RefreshRates {
 public:
  int hz = 0;
  // The same rate for every screen; the argument is not looked at.
  int RefreshRate(const QScreen*) const override { return hz; }
};

// Writes that take `room` bytes, then fail with `error`.
class FullDiskWrites : public FileWrites {
 public:
  // Bytes that can still be written before Write starts to fail. It is shared by all files written
  // while the hook is set, not counted per file.
  std::size_t room = 0;
  int writeError = 0;
  int syncError = 0;
  // Passes data to the real write until `room` is used up. With room 10 and requests of 8 bytes,
  // the first takes 8, the second is a short write of 2, and the third returns -1 with errno set
  // to `writeError`.
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    if (room == 0) {
      errno = writeError;
      return -1;
    }
    const ssize_t n = ::write(fd, data, std::min(size, room));
    // Only bytes the system really took are counted, so a failed write leaves `room` as it was and
    // its own errno stands.
    if (n > 0) room -= std::size_t(n);
    return n;
  }
  int Sync(int fd) override {
    // Zero means no failure was asked for, so the file is really flushed.
    if (syncError == 0) return ::fsync(fd);
    errno = syncError;
    return -1;
  }
};

}  // namespace

void FailGlobalAlloc(bool fail) {
  // Static because the platform state keeps the address after this function returns.
  static NoMemory none;
  AfxPlatformState().blockMemory = fail ? &none : nullptr;
}

void SetKeepOnTopSupport(int supported) {
  static AnsweredStacking answer;
  answer.canKeepOnTop = supported > 0;
  // A negative value hands the question back to the window system. 0 and positive values install
  // the fixed answer set just above.
  AfxPlatformState().windowStacking = supported < 0 ? nullptr : &answer;
}

void SetRefreshRate(int hz) {
  static FixedRefreshRates rates;
  rates.hz = hz;
  // Only a negative rate restores the system's answer; 0 is passed on to the program as a rate of
  // 0.
  AfxPlatformState().refreshRates = hz < 0 ? nullptr : &rates;
}

void FailFileWrites(long long afterBytes, int writeError, int syncError) {
  static FullDiskWrites writes;
  // A negative count means no limit on the writes, which lets a test fail the flush alone.
  writes.room = afterBytes < 0 ? std::numeric_limits<std::size_t>::max() : std::size_t(afterBytes);
  writes.writeError = writeError;
  writes.syncError = syncError;
  // Both conditions are needed to go back to the system's writes. With -1 and a nonzero
  // `syncError` the replacement stays in, takes all data and fails only in Sync.
  AfxPlatformState().fileWrites = afterBytes < 0 && syncError == 0 ? nullptr : &writes;
}

void OnNextColorPickPending(std::function<void()> fn) { OnNextBlockingWait(std::move(fn)); }

void OnEveryPass(std::function<void()> fn) {
  static QPointer<QTimer> timer;
  // At most one such timer exists: a new call removes the previous one first, and an empty `fn`
  // stops there. Deleting the object clears the QPointer, and deleting null is harmless.
  delete timer.data();
  if (!fn) return;
  timer = new QTimer(qApp);
  // A zero interval makes the timer due again on each pass of the running event loop, nested loops
  // included.
  timer->setInterval(0);
  // A pass that runs another loop inside `fn` does not start another.
  auto running = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer because a lambda's own copies are const in its body.
  // Deleting the timer drops the connection, and `fn` with it.
  QObject::connect(timer.data(), &QTimer::timeout, [fn = std::move(fn), running] {
    if (*running) return;
    *running = true;
    fn();
    *running = false;
  });
  timer->start();
}

void ResetHooks() {
  OnEveryPass(nullptr);
  PlatformState& state = AfxPlatformState();
  // Assigning a fresh TestHooks clears all its members at once, the screen pointer among them, so
  // a member added there is reset without a change here.
  state.test = TestHooks{};
  state.fileWrites = nullptr;
  state.blockMemory = nullptr;
  state.windowStacking = nullptr;
  state.refreshRates = nullptr;
  ResetEventWatch();
}

// Dispatches the tick directly, without waiting for the interval to pass, so it works while timers
// are held. The lookup comes first so that the dialog never gets a tick for a timer it has not
// set.
bool FireTimer(CDialog* dialog, UINT_PTR id) {
  if (dialog->Impl()->timers.count(id) == 0) return false;
  dialog->Dispatch(WM_TIMER, WPARAM(id), 0);
  ProcessEvents();
  return true;
}

int TimerInterval(CDialog* dialog, UINT_PTR id) {
  auto it = dialog->Impl()->timers.find(id);
  return it == dialog->Impl()->timers.end() ? -1 : it->second->interval();
}

bool ReleaseCapturedButton(Button button, int screenX, int screenY) {
  QWidget* grabber = QWidget::mouseGrabber();
  if (grabber == nullptr) return false;
  const QPointF global(screenX, screenY);
  // The position may lie outside the grabber: with its top left corner at (100, 50), the screen
  // point (90, 60) becomes (-10, 10).
  const QPointF local = grabber->mapFromGlobal(global);
  const Qt::MouseButton b = button == Button::Left ? Qt::LeftButton : Qt::RightButton;
  // The released button is named as the cause, while the set of held buttons is empty, because Qt
  // reports the state after the release.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, b, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grabber, &release);
  ProcessEvents();
  return true;
}

bool MoveCapturedPointer(int screenX, int screenY) {
  QWidget* grabber = QWidget::mouseGrabber();
  if (grabber == nullptr) return false;
  // The pointer moves before the event is sent, so a handler that asks the screen for the
  // pointer's position finds the same one the event carries.
  SetCursor(screenX, screenY);
  const QPointF global(screenX, screenY);
  QMouseEvent move(QEvent::MouseMove, grabber->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(grabber, &move);
  ProcessEvents();
  return true;
}

void SetCursor(int x, int y) {
  // Without a screen set by SetScreen this does nothing; the real pointer is not moved.
  if (const ScreenSource* screen = AfxPlatformState().test.screen) screen->MovePointer(POINT{x, y});
}

}  // namespace vtest
