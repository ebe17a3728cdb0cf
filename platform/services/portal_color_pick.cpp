#include "platform/services/portal_color_pick.h"

#include <unistd.h>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QKeyEvent>
#include <QVariantMap>
#include <QWidget>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/services/private/portal_color_pick.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// The user may take as long as they like, and a portal that is slow to
// answer is waited for (Esc gives up): no call times out. QtDBus reads -1
// as its default of 25 seconds; the largest value is the bus's "never".
constexpr int kNoTimeout = std::numeric_limits<int>::max();
// PickColor came with version 2 of the Screenshot interface.
constexpr uint kFirstVersionWithPickColor = 2;

// Errors meaning nobody answers for the portal's name.
bool IsAbsence(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut: return true;
    default:
      return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
             error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
  }
}

// Window identifier the portal places its picker over: only X11 has one a
// portal understands without a protocol of its own.
QString ParentWindowOf(HWND owner) {
  QWidget* w = owner && owner->Impl() ? owner->Impl()->widget.data() : nullptr;
  if (w == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return QString();
  return QStringLiteral("x11:%1").arg(qulonglong(w->window()->winId()), 0, 16);
}

// The three channels of a "(ddd)" value.
bool ReadColor(const QVariant& value, int rgb[3]) {
  if (value.userType() != qMetaTypeId<QDBusArgument>()) return false;
  const QDBusArgument arg = value.value<QDBusArgument>();
  if (arg.currentSignature() != QLatin1String("(ddd)")) return false;
  double channels[3] = {0, 0, 0};
  arg.beginStructure();
  arg >> channels[0] >> channels[1] >> channels[2];
  arg.endStructure();
  int bytes[3];
  for (int i = 0; i < 3; ++i) {
    if (!PortalChannelToByte(channels[i], &bytes[i])) return false;
  }
  std::copy(bytes, bytes + 3, rgb);
  return true;
}

}  // namespace

bool PortalChannelToByte(double value, int* byte) {
  // Within half a step of the range is rounding; beyond it, a broken answer.
  constexpr double kHalfStep = 0.5 / 255.0;
  if (!std::isfinite(value) || value < -kHalfStep || value > 1.0 + kHalfStep) return false;
  const double held = std::clamp(value, 0.0, 1.0);
  *byte = int(std::lround(held * 255.0));
  return true;
}

PortalColorRequest::PortalColorRequest(const QDBusConnection& bus, const QString& parentWindow)
    : m_bus(bus),
      m_parentWindow(parentWindow),
      m_watcher(kPortalService, bus, QDBusServiceWatcher::WatchForUnregistration) {
  static unsigned serial = 0;
  m_token = QStringLiteral("velorin%1_%2").arg(qint64(getpid())).arg(++serial);
  connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
    if (m_waiting) Finish(PICKCOLOR_PORTAL_GONE);
  });
}

PortalColorRequest::~PortalColorRequest() {
  for (const QString& path : std::as_const(m_subscribed)) {
    m_bus.disconnect(kPortalService, path, kRequest, QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
  }
}

int PortalColorRequest::Run(int rgb[3]) {
  if (!m_bus.isConnected()) return PICKCOLOR_NO_PORTAL;
  // The program's windows stay on the screen and repaint, but the user's
  // input waits for the picker's answer, as under a modal dialog.
  qApp->installEventFilter(this);
  // From here only an answer, Esc or the portal's leaving ends the wait.
  m_waiting = true;
  AskVersion();
  m_run.Exec();
  qApp->removeEventFilter(this);
  if (m_result == PICKCOLOR_PICKED) std::copy(m_rgb, m_rgb + 3, rgb);
  return m_result;
}

bool PortalColorRequest::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      // Esc gives up waiting, as it cancels the magnifier: a picker that
      // never answers must not hold the program.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_waiting) {
        CloseRequest();
        Finish(PICKCOLOR_CANCELLED);
      }
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    case QEvent::Close: event->ignore(); return true;
    default: return false;
  }
}

void PortalColorRequest::AskVersion() {
  QDBusMessage get = QDBusMessage::createMethodCall(
      kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kScreenshot << QStringLiteral("version");
  auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(get, kNoTimeout), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, &PortalColorRequest::OnVersion);
}

void PortalColorRequest::OnVersion(QDBusPendingCallWatcher* call) {
  call->deleteLater();
  const QDBusMessage reply = call->reply();
  if (m_done) return;
  if (reply.type() == QDBusMessage::ErrorMessage) {
    Finish(IsAbsence(call->error()) ? PICKCOLOR_NO_PORTAL : PICKCOLOR_UNSUPPORTED);
    return;
  }
  bool isNumber = false;
  uint version = 0;
  if (reply.arguments().size() == 1) {
    const QVariant value = reply.arguments().at(0).value<QDBusVariant>().variant();
    version = value.toUInt(&isNumber);
  }
  if (!isNumber || version < kFirstVersionWithPickColor) {
    Finish(PICKCOLOR_UNSUPPORTED);
    return;
  }
  Pick();
}

void PortalColorRequest::Pick() {
  // The portal names the request after our connection and the token; listen
  // there before asking, so that an answer given at once is not missed.
  QString sender = m_bus.baseService();
  sender.remove(QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char('_'));
  Subscribe(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, m_token));

  QDBusMessage pick =
      QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshot, QStringLiteral("PickColor"));
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), m_token);
  pick << m_parentWindow << options;
  auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(pick, kNoTimeout), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, &PortalColorRequest::OnPickReply);
}

void PortalColorRequest::OnPickReply(QDBusPendingCallWatcher* call) {
  call->deleteLater();
  if (m_done) return;
  const QDBusMessage reply = call->reply();
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QDBusError error = call->error();
    if (error.type() == QDBusError::UnknownMethod) {
      Finish(PICKCOLOR_UNSUPPORTED);
    } else {
      Finish(IsAbsence(error) ? PICKCOLOR_PORTAL_GONE : PICKCOLOR_REFUSED);
    }
    return;
  }
  if (reply.signature() != QLatin1String("o")) {
    Finish(PICKCOLOR_BAD_ANSWER);
    return;
  }
  // Older portals chose the path themselves.
  Subscribe(reply.arguments().at(0).value<QDBusObjectPath>().path());
}

void PortalColorRequest::Subscribe(const QString& handlePath) {
  if (handlePath.isEmpty() || m_subscribed.contains(handlePath)) return;
  if (m_bus.connect(kPortalService, handlePath, kRequest, QStringLiteral("Response"), this,
                    SLOT(OnResponse(QDBusMessage)))) {
    m_subscribed.append(handlePath);
  }
}

void PortalColorRequest::OnResponse(const QDBusMessage& message) {
  if (m_done) return;
  if (message.signature() != QLatin1String("ua{sv}")) {
    Finish(PICKCOLOR_BAD_ANSWER);
    return;
  }
  const uint response = message.arguments().at(0).toUInt();
  if (response == 1) {
    Finish(PICKCOLOR_CANCELLED);
    return;
  }
  if (response != 0) {
    Finish(PICKCOLOR_REFUSED);
    return;
  }
  const QVariantMap results = qdbus_cast<QVariantMap>(message.arguments().at(1));
  Finish(ReadColor(results.value(QStringLiteral("color")), m_rgb) ? PICKCOLOR_PICKED : PICKCOLOR_BAD_ANSWER);
}

void PortalColorRequest::CloseRequest() {
  if (m_subscribed.isEmpty()) return;
  // The path the portal returned, else the one it was to use.
  m_bus.call(QDBusMessage::createMethodCall(kPortalService, m_subscribed.last(), kRequest, QStringLiteral("Close")),
             QDBus::NoBlock);
}

void PortalColorRequest::Finish(int result) {
  if (m_done) return;
  m_done = true;
  m_waiting = false;
  m_result = result;
  m_run.Done(result);
}

int PickScreenColor(HWND owner, int* red, int* green, int* blue) {
  if (red == nullptr || green == nullptr || blue == nullptr) return PICKCOLOR_BAD_ANSWER;
  int rgb[3] = {*red, *green, *blue};
  PortalColorRequest request(QDBusConnection::sessionBus(), ParentWindowOf(owner));
  const int result = request.Run(rgb);
  if (result == PICKCOLOR_PICKED) {
    *red = rgb[0];
    *green = rgb[1];
    *blue = rgb[2];
  }
  return result;
}
