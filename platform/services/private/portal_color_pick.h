// One PickColor exchange with the desktop portal, run in a nested event
// loop. Private to the platform layer; platform/services/portal_color_pick.h is the
// interface.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>

#include "platform/toolkit/private/modal.h"

class QDBusPendingCallWatcher;

class PortalColorRequest : public QObject {
  Q_OBJECT

 public:
  PortalColorRequest(const QDBusConnection& bus, const QString& parentWindow);
  ~PortalColorRequest() override;

  // Returns a PICKCOLOR_* code; on PICKCOLOR_PICKED rgb holds the color.
  int Run(int rgb[3]);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnResponse(const QDBusMessage& message);

 private:
  void AskVersion();
  void OnVersion(QDBusPendingCallWatcher* call);
  void Pick();
  void OnPickReply(QDBusPendingCallWatcher* call);
  void Subscribe(const QString& handlePath);
  void CloseRequest();
  void Finish(int result);

  QDBusConnection m_bus;
  QString m_parentWindow;
  QString m_token;
  QStringList m_subscribed;
  QDBusServiceWatcher m_watcher;
  ModalRun m_run;
  bool m_waiting = false;  // the request is out; the portal's leaving ends it
  bool m_done = false;
  int m_result = 0;
  int m_rgb[3] = {0, 0, 0};
};
