#include "platform/testing/event_watch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/toolkit/private/window_impl.h"

namespace vtest {

namespace {

std::function<void(QWidget*)> g_nextModal;
bool g_holdTimers = false;
std::function<void()> g_nextWait;
QMetaObject::Connection g_waitConnection;

// A timer that a window set with SetTimer.
bool IsWindowTimer(QObject* object) {
  auto* timer = qobject_cast<QTimer*>(object);
  auto* owner = timer ? qobject_cast<QWidget*>(timer->parent()) : nullptr;
  const WindowImpl* impl = owner ? WindowImpl::Of(owner) : nullptr;
  if (impl == nullptr) return false;
  for (const auto& [id, t] : impl->timers) {
    if (t == timer) return true;
  }
  return false;
}

// Watches every event of the application; one per application object, which
// tests may start more than once.
class EventWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer) return g_holdTimers && IsWindowTimer(watched);
    if (event->type() != QEvent::Show || !g_nextModal || !watched->isWidgetType()) return false;
    auto* shown = static_cast<QWidget*>(watched);
    if (!shown->isWindow() || shown->windowModality() != Qt::ApplicationModal) return false;
    // Once the modal run has taken over the events.
    QTimer::singleShot(0, shown, [fn = std::exchange(g_nextModal, nullptr), shown] { fn(shown); });
    return false;
  }
};

void Watch() {
  static QPointer<EventWatch> watch;
  if (watch != nullptr || qApp == nullptr) return;
  watch = new EventWatch(qApp);
  qApp->installEventFilter(watch);
}

}  // namespace

void AnswerNextModalWindow(std::function<void(QWidget*)> fn) {
  g_nextModal = std::move(fn);
  Watch();
}

void HoldWindowTimers(bool hold) {
  g_holdTimers = hold;
  Watch();
}

void OnNextBlockingWait(std::function<void()> fn) {
  QObject::disconnect(g_waitConnection);
  g_nextWait = std::move(fn);
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!g_nextWait || dispatcher == nullptr) return;
  // The signal comes from inside the loop that is about to wait; the answer
  // runs as that loop's next event.
  g_waitConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
    QObject::disconnect(g_waitConnection);
    QTimer::singleShot(0, [fn = std::exchange(g_nextWait, nullptr)] {
      if (fn) fn();
    });
  });
}

void ResetEventWatch() {
  g_nextModal = nullptr;
  g_holdTimers = false;
  OnNextBlockingWait(nullptr);
}

}  // namespace vtest
