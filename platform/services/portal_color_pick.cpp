#include "platform/services/portal_color_pick.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>
#include <QWidget>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/data/private/codepage.h"
#include "platform/services/private/portal_color_pick.h"
#include "platform/session/display_session.h"
#include "platform/toolkit/private/desktop_wait.h"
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

static_assert(PICKCOLOR_PICKED == PORTAL_ANSWERED && PICKCOLOR_CANCELLED == PORTAL_CANCELLED &&
              PICKCOLOR_REFUSED == PORTAL_REFUSED && PICKCOLOR_NO_PORTAL == PORTAL_NO_PORTAL &&
              PICKCOLOR_UNSUPPORTED == PORTAL_UNSUPPORTED && PICKCOLOR_PORTAL_GONE == PORTAL_GONE &&
              PICKCOLOR_BAD_ANSWER == PORTAL_BAD_ANSWER);

}  // namespace

QWidget* WidgetOf(HWND owner) { return owner && owner->Impl() ? owner->Impl()->widget.data() : nullptr; }

// Only X11 has a window identifier a portal understands without a protocol
// of its own.
QString ParentWindowOf(HWND owner) {
  QWidget* w = WidgetOf(owner);
  if (w == nullptr || !CurrentWindowSystem().sharesWindowIds) return QString();
  return QStringLiteral("x11:%1").arg(qulonglong(w->window()->winId()), 0, 16);
}

QString WaitText(const DesktopWaitTexts* wait, bool button) {
  if (wait == nullptr) return QString();
  const char* text = button ? wait->cancel : wait->text;
  return text != nullptr ? Cp932ToQString(text) : QString();
}

bool PortalChannelToByte(double value, int* byte) {
  // Within half a step of the range is rounding; beyond it, a broken answer.
  constexpr double kHalfStep = 0.5 / 255.0;
  if (!std::isfinite(value) || value < -kHalfStep || value > 1.0 + kHalfStep) return false;
  const double held = std::clamp(value, 0.0, 1.0);
  *byte = int(std::lround(held * 255.0));
  return true;
}

PortalRequest::PortalRequest(const QDBusConnection& bus, const QString& parentWindow)
    : m_bus(bus),
      m_parentWindow(parentWindow),
      m_watcher(kPortalService, bus, QDBusServiceWatcher::WatchForUnregistration) {
  static unsigned serial = 0;
  m_token = QStringLiteral("velorin%1_%2").arg(qint64(getpid())).arg(++serial);
  // Only while the run waits: no signal arrives before it runs events.
  connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_run.Done(PORTAL_GONE); });
}

PortalRequest::~PortalRequest() {
  for (const QString& path : std::as_const(m_subscribed)) {
    m_bus.disconnect(kPortalService, path, kRequest, QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
  }
}

PortalAnswer PortalRequest::Ask(const QString& method, const QVariantMap& options, uint minVersion, QWidget* owner,
                                const QString& waitText, const QString& cancelText) {
  if (!m_bus.isConnected()) return PortalAnswer{PORTAL_NO_PORTAL, {}};
  m_method = method;
  m_options = options;
  m_minVersion = minVersion;
  AskVersion();
  // The program's windows stay on the screen and repaint, but the user's
  // input waits for the answer, as under a modal dialog. Esc gives up
  // waiting, as it cancels the magnifier: a portal that never answers must
  // not hold the program. The same from the window that says why the
  // program waits.
  const auto giveUp = [this] {
    CloseRequest();
    if (!m_run.Ended()) m_givenUp = true;
    m_run.Done(PORTAL_CANCELLED);
  };
  DesktopWait wait(owner, waitText, cancelText, giveUp);
  const int outcome = m_run.Wait(giveUp, wait.Window());
  return PortalAnswer{outcome, outcome == PORTAL_ANSWERED ? m_results : QVariantMap(),
                      outcome == PORTAL_CANCELLED && m_givenUp, wait.WasShown()};
}

void PortalRequest::AskVersion() {
  QDBusMessage get = QDBusMessage::createMethodCall(
      kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kScreenshot << QStringLiteral("version");
  auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(get, kNoTimeout), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, &PortalRequest::OnVersion);
}

void PortalRequest::OnVersion(QDBusPendingCallWatcher* call) {
  call->deleteLater();
  const QDBusMessage reply = call->reply();
  if (m_run.Ended()) return;
  if (reply.type() == QDBusMessage::ErrorMessage) {
    m_run.Done(IsAbsence(call->error()) ? PORTAL_NO_PORTAL : PORTAL_UNSUPPORTED);
    return;
  }
  bool isNumber = false;
  uint version = 0;
  if (reply.arguments().size() == 1) {
    const QVariant value = reply.arguments().at(0).value<QDBusVariant>().variant();
    version = value.toUInt(&isNumber);
  }
  if (!isNumber || version < m_minVersion) {
    m_run.Done(PORTAL_UNSUPPORTED);
    return;
  }
  Call();
}

void PortalRequest::Call() {
  // The portal names the request after our connection and the token; listen
  // there before asking, so that an answer given at once is not missed.
  QString sender = m_bus.baseService();
  sender.remove(QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char('_'));
  Subscribe(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, m_token));

  QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshot, m_method);
  QVariantMap options = m_options;
  options.insert(QStringLiteral("handle_token"), m_token);
  message << m_parentWindow << options;
  auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kNoTimeout), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, &PortalRequest::OnCallReply);
}

void PortalRequest::OnCallReply(QDBusPendingCallWatcher* call) {
  call->deleteLater();
  if (m_run.Ended()) return;
  const QDBusMessage reply = call->reply();
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QDBusError error = call->error();
    if (error.type() == QDBusError::UnknownMethod) {
      m_run.Done(PORTAL_UNSUPPORTED);
    } else {
      m_run.Done(IsAbsence(error) ? PORTAL_GONE : PORTAL_REFUSED);
    }
    return;
  }
  if (reply.signature() != QLatin1String("o")) {
    m_run.Done(PORTAL_BAD_ANSWER);
    return;
  }
  // Older portals chose the path themselves.
  Subscribe(reply.arguments().at(0).value<QDBusObjectPath>().path());
}

void PortalRequest::Subscribe(const QString& handlePath) {
  if (handlePath.isEmpty() || m_subscribed.contains(handlePath)) return;
  if (m_bus.connect(kPortalService, handlePath, kRequest, QStringLiteral("Response"), this,
                    SLOT(OnResponse(QDBusMessage)))) {
    m_subscribed.append(handlePath);
  }
}

void PortalRequest::OnResponse(const QDBusMessage& message) {
  if (m_run.Ended()) return;
  if (message.signature() != QLatin1String("ua{sv}")) {
    m_run.Done(PORTAL_BAD_ANSWER);
    return;
  }
  const uint response = message.arguments().at(0).toUInt();
  if (response == 1) {
    m_run.Done(PORTAL_CANCELLED);
    return;
  }
  if (response != 0) {
    m_run.Done(PORTAL_REFUSED);
    return;
  }
  m_results = qdbus_cast<QVariantMap>(message.arguments().at(1));
  m_run.Done(PORTAL_ANSWERED);
}

void PortalRequest::CloseRequest() {
  if (m_subscribed.isEmpty()) return;
  // The path the portal returned, else the one it was to use.
  m_bus.call(QDBusMessage::createMethodCall(kPortalService, m_subscribed.last(), kRequest, QStringLiteral("Close")),
             QDBus::NoBlock);
}

ScreenColorPick PickScreenColor(HWND owner, const DesktopWaitTexts* wait) {
  PortalRequest request(QDBusConnection::sessionBus(), ParentWindowOf(owner));
  const PortalAnswer answer = request.Ask(QStringLiteral("PickColor"), QVariantMap(), kFirstVersionWithPickColor,
                                          WidgetOf(owner), WaitText(wait, false), WaitText(wait, true));
  if (answer.outcome != PORTAL_ANSWERED) return ScreenColorPick{answer.outcome, 0};
  int rgb[3];
  if (!ReadColor(answer.results.value(QStringLiteral("color")), rgb)) return ScreenColorPick{PICKCOLOR_BAD_ANSWER, 0};
  return ScreenColorPick{PICKCOLOR_PICKED, RGB(rgb[0], rgb[1], rgb[2])};
}
