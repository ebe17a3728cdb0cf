// The test's own client of the desktop portal, outside the program under
// test: it checks that the session's portal takes screenshots, and waits
// for names on the bus. Toolkit D-Bus, as the fake backend uses.
//   portal_screenshot wait-name NAME SECONDS
//   portal_screenshot screenshot      prints "RESPONSE URI"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

// Turns the portal's Response signal into output and ends the event loop that Screenshot runs.
// Exit status 0 means that an answer came, whatever its code; the caller must read the code from
// the printed line.
class Receiver : public QObject {
  Q_OBJECT
 public slots:
  void response(uint code, const QVariantMap& results) {
    std::printf("%u %s\n", code, qPrintable(results.value(QStringLiteral("uri")).toString()));
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }
};

// Asks the bus every 50 ms until the name has an owner. With 0 seconds, which toInt also gives for
// text that is no number, the loop never runs and the result is 1.
int WaitName(const QString& name, int seconds) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "no session bus\n");
    return 1;
  }
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < seconds * 1000) {
    if (bus.interface()->isServiceRegistered(name)) return 0;
    QThread::msleep(50);
  }
  std::fprintf(stderr, "%s did not appear\n", qPrintable(name));
  return 1;
}

int Screenshot(QCoreApplication& app) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "no session bus\n");
    return 1;
  }
  const QString token = QStringLiteral("velorintest");
  // The request's object path is built from the caller's unique bus name without its colon and
  // with dots as underscores: ":1.42" becomes "1_42", giving ".../request/1_42/velorintest".
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
  Receiver receiver;
  // Subscribed before the call, so that no answer can come first.
  bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), path, QStringLiteral("org.freedesktop.portal.Request"),
              QStringLiteral("Response"), &receiver, SLOT(response(uint, QVariantMap)));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
  QVariantMap options;
  options.insert(QStringLiteral("interactive"), false);
  // Must be the token that ends `path`, or the Response would come from an object nobody listens
  // to.
  options.insert(QStringLiteral("handle_token"), token);
  call << QString() << options;
  // This reply only says that the request was accepted; the screenshot's uri comes later in the
  // Response signal, which the slot gets once app.exec() runs.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    std::fprintf(stderr, "Screenshot failed: %s\n", qPrintable(reply.errorMessage()));
    return 1;
  }
  // Bounds the wait for the signal, counted from the reply, so the call and the signal can take up
  // to 20 seconds each.
  QTimer::singleShot(20000, &app, [] {
    std::fprintf(stderr, "no Response\n");
    QCoreApplication::exit(1);
  });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The exit status tells the caller the outcome: 0 for success, 1 for a failure or timeout, 2 for
  // wrong arguments.
  if (args.size() == 4 && args[1] == QLatin1String("wait-name")) return WaitName(args[2], args[3].toInt());
  if (args.size() == 2 && args[1] == QLatin1String("screenshot")) return Screenshot(app);
  std::fprintf(stderr, "usage: portal_screenshot wait-name NAME SECONDS | screenshot\n");
  return 2;
}

#include "portal_screenshot.moc"
