// One request to the desktop portal's Screenshot interface (PickColor or
// Screenshot), waited for as a modal run. Private to the platform
// layer; platform/services/portal_color_pick.h is the interface.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "platform/base/wintypes.h"
#include "platform/toolkit/private/modal.h"

class QDBusPendingCallWatcher;
class QWidget;

// How a request ended; the values are PICKCOLOR_*'s, ANSWERED its PICKED.
enum PortalOutcome {
  PORTAL_ANSWERED = 0,     // the user answered; the results are the portal's
  PORTAL_CANCELLED = 1,    // the user cancelled, or gave up waiting
  PORTAL_REFUSED = 2,      // the desktop refused or failed the request
  PORTAL_NO_PORTAL = 3,    // no portal on the session bus (or no bus)
  PORTAL_UNSUPPORTED = 4,  // the portal does not offer the method
  PORTAL_GONE = 5,         // the portal left the bus while the user answered
  PORTAL_BAD_ANSWER = 6,   // the answer was not of the portal's shape
};

struct PortalAnswer {
  int outcome = PORTAL_NO_PORTAL;  // a PortalOutcome
  QVariantMap results;             // on PORTAL_ANSWERED
  // With PORTAL_CANCELLED: the user gave up waiting here (Esc, or the wait
  // window's button), not the desktop's answer of "cancelled".
  bool givenUp = false;
  // The window saying that the program waits was on the screen meanwhile.
  bool waitShown = false;
};

class PortalRequest : public QObject {
  Q_OBJECT

 public:
  PortalRequest(const QDBusConnection& bus, const QString& parentWindow);
  ~PortalRequest() override;

  // Calls the Screenshot interface's `method` with `options`, where the
  // interface's version is `minVersion` or later, and waits for the user's
  // answer; Esc gives up waiting. After a while without an answer a window
  // over `owner` says so and offers to give up (`waitText`, `cancelText`;
  // none when empty). One request per object.
  PortalAnswer Ask(const QString& method, const QVariantMap& options, uint minVersion, QWidget* owner = nullptr,
                   const QString& waitText = QString(), const QString& cancelText = QString());

 private slots:
  void OnResponse(const QDBusMessage& message);

 private:
  void AskVersion();
  void OnVersion(QDBusPendingCallWatcher* call);
  void Call();
  void OnCallReply(QDBusPendingCallWatcher* call);
  void Subscribe(const QString& handlePath);
  void CloseRequest();

  QDBusConnection m_bus;
  QString m_parentWindow;
  QString m_token;
  QString m_method;
  QVariantMap m_options;
  uint m_minVersion = 1;
  QStringList m_subscribed;
  QDBusServiceWatcher m_watcher;
  ModalRun m_run;
  QVariantMap m_results;
  bool m_givenUp = false;
};

// The owner's widget, and the wait texts as the toolkit's strings.
QWidget* WidgetOf(HWND owner);
struct DesktopWaitTexts;
QString WaitText(const DesktopWaitTexts* wait, bool button);
// Window identifier the portal places its dialogs over, or empty.
QString ParentWindowOf(HWND owner);
