// Runs JavaScript in GNOME Shell through org.gnome.Shell.Eval (the Shell
// must be in unsafe mode) and prints what it returned: a string as it is,
// anything else as the JSON the Shell gives. Exit status 1 when the Shell
// refused or the code threw.
//   shell_eval CODE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: shell_eval CODE\n");
    return 2;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "no session bus\n");
    return 1;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                                     QStringLiteral("org.gnome.Shell"), QStringLiteral("Eval"));
  call << QString::fromUtf8(argv[1]);
  const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
    std::fprintf(stderr, "Eval failed: %s\n", qPrintable(reply.errorMessage()));
    return 1;
  }
  QByteArray text = reply.arguments().at(1).toString().toUtf8();
  if (text.startsWith('"')) text = QJsonDocument::fromJson("[" + text + "]").array().at(0).toString().toUtf8();
  std::fwrite(text.constData(), 1, size_t(text.size()), reply.arguments().at(0).toBool() ? stdout : stderr);
  return reply.arguments().at(0).toBool() ? 0 : 1;
}
