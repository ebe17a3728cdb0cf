// Stand-ins for the desktop's side of the screenshot portal, on the session
// bus named by DBUS_SESSION_BUS_ADDRESS. Test tool only.
//
//   fake_portal backend --name NAME [--response N] [--color R,G,B]
//                       [--hold] [--kill-caller] [--quit-on-pick]
//                       [--log FILE] [--ready FILE]
//     A portal backend behind the real xdg-desktop-portal: implements
//     org.freedesktop.impl.portal.Screenshot (PickColor, Screenshot) and
//     org.freedesktop.impl.portal.Access under the bus name NAME.
//     --hold never answers PickColor; --kill-caller then also ends the
//     process that asked (the portal), as it does with --shot-hold;
//     --quit-on-pick exits instead.
//     Screenshot answers 2 (no screenshot) unless told otherwise:
//       [--shot WxH] [--shot-response N] [--shot-as KIND] [--shot-hold]
//       [--shot-delay MS]
//     --shot writes a PNG of W x H pixels, each the color ShotPixel gives
//     its position, into $XDG_RUNTIME_DIR/shots/ and answers its file://
//     uri; --shot-response N answers N without a file. KIND gives
//     an answer that is no whole image instead: "missing" (a file that does
//     not exist), "directory" (the shots directory), "web" (an https uri),
//     "link" (a symbolic link to the PNG), "truncated" (the PNG cut to half
//     its length), "header" (a PNG signature and header saying W x H, and
//     nothing more: no image is made). --shot-hold never answers
//     Screenshot; --shot-delay answers it MS milliseconds late.
//
//   fake_portal frontend [--version V] [--response N] [--color R,G,B]
//                        [--other-path] [--bad-color] [--bad-signature]
//                        [--silent-version] [--hold] [--leave-on-pick]
//                        [--log FILE] [--ready FILE]
//     Plays xdg-desktop-portal itself (org.freedesktop.portal.Desktop),
//     for answers the real one never gives: Screenshot version V (0: no
//     Screenshot interface at all), the request under a path of its own
//     choosing (its Response then repeated for a while), colors that are not numbers or not colors, a Response of
//     the wrong shape; and a portal that misbehaves: --silent-version never
//     answers the version query, --hold never sends PickColor's Response,
//     --leave-on-pick leaves the bus once it has taken PickColor.
//
//   fake_portal wait-name NAME SECONDS
//     Exits 0 once NAME has an owner on the bus, 1 if it has none in time.
//   fake_portal wait-gone NAME SECONDS
//     Exits 0 once NAME has no owner on the bus, 1 if it keeps one.
//
// Colors are given as three decimal numbers, "nan" allowed.
//
// ShotPixel: red x mod 251, green y mod 241, blue (7x + 13y) mod 256, so
// that neighbouring pixels differ in every direction.
#include <signal.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cmath>
#include <cstdio>

namespace {

const QString kObjectPath = QStringLiteral("/org/freedesktop/portal/desktop");

struct Options {
  QString mode;
  QString name;
  uint response = 0;
  double color[3] = {0, 0, 0};
  bool hold = false;
  bool killCaller = false;
  bool quitOnPick = false;
  uint version = 2;
  bool otherPath = false;
  bool badColor = false;
  bool badSignature = false;
  bool silentVersion = false;
  bool leaveOnPick = false;
  QSize shot;
  int shotResponse = 0;
  QString shotAs;
  bool shotHold = false;
  int shotDelayMs = 0;
  QString log;
  QString ready;
};

void Log(const Options& o, const QString& line) {
  if (o.log.isEmpty()) return;
  QFile f(o.log);
  if (f.open(QIODevice::Append | QIODevice::Text)) f.write((line + QLatin1Char('\n')).toUtf8());
}

void SignalReady(const Options& o) {
  if (o.ready.isEmpty()) return;
  QFile f(o.ready);
  if (f.open(QIODevice::WriteOnly)) f.write("ready\n");
}

QVariantMap ColorResults(const Options& o) {
  QVariantMap results;
  if (o.badColor) {
    results.insert(QStringLiteral("color"), QStringLiteral("not a color"));
    return results;
  }
  QDBusArgument color;
  color.beginStructure();
  color << o.color[0] << o.color[1] << o.color[2];
  color.endStructure();
  results.insert(QStringLiteral("color"), QVariant::fromValue(color));
  return results;
}

QRgb ShotPixel(int x, int y) { return qRgb(x % 251, y % 241, (7 * x + 13 * y) % 256); }

void Append32(QByteArray* out, quint32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->append(char((v >> shift) & 0xFF));
}

// A PNG's signature and header chunk (8-bit RGB) for `size`, and no more.
QByteArray PngHeaderOnly(const QSize& size) {
  QByteArray out("\x89PNG\r\n\x1a\n", 8);
  Append32(&out, 13);
  QByteArray chunk("IHDR");
  Append32(&chunk, quint32(size.width()));
  Append32(&chunk, quint32(size.height()));
  chunk.append("\x08\x02\x00\x00\x00", 5);
  out.append(chunk);
  Append32(&out, 0);  // a checksum no decoder gets far enough to read
  return out;
}

// The answer to Screenshot as --shot and --shot-as ask: response and uri.
QPair<uint, QString> TakeShot(const Options& o) {
  // Nothing is written for an answer that is not a screenshot.
  if (!o.shot.isValid() || o.shotResponse != 0) return {o.shot.isValid() ? uint(o.shotResponse) : 2u, QString()};
  const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR", QStringLiteral("/tmp")) + QStringLiteral("/shots");
  QDir().mkpath(dir);
  const QString path = dir + QStringLiteral("/desktop.png");
  if (o.shotAs == QLatin1String("header")) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(PngHeaderOnly(o.shot));
  } else {
    QImage image(o.shot, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = ShotPixel(x, y);
    }
    // Stored, not compressed: a large desktop is written in a moment.
    image.save(path, "PNG", 100);
  }
  QString uri = QUrl::fromLocalFile(path).toString();
  if (o.shotAs == QLatin1String("missing")) {
    QFile::remove(path);
  } else if (o.shotAs == QLatin1String("directory")) {
    QFile::remove(path);
    uri = QUrl::fromLocalFile(dir).toString();
  } else if (o.shotAs == QLatin1String("web")) {
    QFile::remove(path);
    uri = QStringLiteral("https://example.org/desktop.png");
  } else if (o.shotAs == QLatin1String("link")) {
    const QString link = dir + QStringLiteral("/link.png");
    QFile::remove(link);
    QFile::link(path, link);
    uri = QUrl::fromLocalFile(link).toString();
  } else if (o.shotAs == QLatin1String("truncated")) {
    QFile f(path);
    if (f.open(QIODevice::ReadWrite)) f.resize(f.size() / 2);
  }
  return {uint(o.shotResponse), uri};
}

// Ends the process that sent `m` (behind the real portal: the portal).
void KillCaller(const QDBusMessage& m, const QDBusConnection& bus) {
  const uint pid = bus.interface()->servicePid(m.service()).value();
  if (pid > 0) kill(pid_t(pid), SIGTERM);
}

void AnswerShot(const Options& o, const QDBusMessage& m, const QDBusConnection& bus) {
  const auto [response, uri] = TakeShot(o);
  QVariantMap results;
  if (!uri.isEmpty()) results.insert(QStringLiteral("uri"), uri);
  bus.send(m.createReply({QVariant(response), QVariant::fromValue(results)}));
}

QString Introspection(const QStringList& interfaces) {
  QString xml = QStringLiteral("<node>");
  for (const QString& i : interfaces) xml += QStringLiteral("<interface name=\"%1\"/>").arg(i);
  return xml + QStringLiteral("</node>");
}

// The backend behind xdg-desktop-portal.
class Backend : public QDBusVirtualObject {
 public:
  explicit Backend(const Options& o) : m_o(o) {}

  QString introspect(const QString&) const override {
    return Introspection({QStringLiteral("org.freedesktop.impl.portal.Screenshot"),
                          QStringLiteral("org.freedesktop.impl.portal.Access")});
  }

  bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
    const QString member = m.member();
    if (m.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
      QVariantMap props;
      if (m.arguments().value(0).toString() == QLatin1String("org.freedesktop.impl.portal.Screenshot")) {
        props.insert(QStringLiteral("version"), uint(2));
      }
      if (member == QLatin1String("GetAll")) {
        bus.send(m.createReply(QVariant::fromValue(props)));
      } else if (member == QLatin1String("Get") && props.contains(m.arguments().value(1).toString())) {
        bus.send(m.createReply(QVariant::fromValue(QDBusVariant(props.value(m.arguments().value(1).toString())))));
      } else {
        bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), member));
      }
      return true;
    }
    if (member == QLatin1String("PickColor")) {
      Log(m_o, QStringLiteral("PickColor parent=%1").arg(m.arguments().value(2).toString()));
      if (m_o.quitOnPick) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        m.setDelayedReply(true);
        return true;
      }
      if (m_o.hold) {
        m.setDelayedReply(true);
        if (m_o.killCaller) KillCaller(m, bus);
        return true;
      }
      bus.send(m.createReply({QVariant(m_o.response), QVariant::fromValue(ColorResults(m_o))}));
      return true;
    }
    if (member == QLatin1String("Screenshot")) {
      const QVariantMap options = qdbus_cast<QVariantMap>(m.arguments().value(3));
      Log(m_o, QStringLiteral("Screenshot parent=%1 interactive=%2")
                   .arg(m.arguments().value(2).toString(),
                        options.contains(QStringLiteral("interactive"))
                            ? QString::number(options.value(QStringLiteral("interactive")).toBool())
                            : QStringLiteral("unset")));
      if (m_o.shotHold) {
        m.setDelayedReply(true);
        if (m_o.killCaller) KillCaller(m, bus);
        return true;
      }
      if (m_o.shotDelayMs > 0) {
        m.setDelayedReply(true);
        QTimer::singleShot(m_o.shotDelayMs, qApp, [o = m_o, m, bus] { AnswerShot(o, m, bus); });
        return true;
      }
      AnswerShot(m_o, m, bus);
      return true;
    }
    if (m.interface() == QLatin1String("org.freedesktop.impl.portal.Request") && member == QLatin1String("Close")) {
      // The frontend passes on the caller's Request.Close to the request
      // the backend holds.
      Log(m_o, QStringLiteral("Close"));
      bus.send(m.createReply());
      return true;
    }
    if (member == QLatin1String("AccessDialog")) {
      Log(m_o, QStringLiteral("AccessDialog"));
      bus.send(m.createReply({QVariant(uint(0)), QVariant::fromValue(QVariantMap())}));
      return true;
    }
    return false;
  }

 private:
  Options m_o;
};

// xdg-desktop-portal played by ourselves.
class Frontend : public QDBusVirtualObject {
 public:
  explicit Frontend(const Options& o) : m_o(o) {}

  QString introspect(const QString&) const override {
    return m_o.version == 0 ? Introspection({}) : Introspection({QStringLiteral("org.freedesktop.portal.Screenshot")});
  }

  bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
    const QString member = m.member();
    if (m.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
      if (m_o.silentVersion) {
        Log(m_o, QStringLiteral("version asked"));
        m.setDelayedReply(true);
        return true;
      }
      if (m_o.version == 0 || m.arguments().value(0).toString() != QLatin1String("org.freedesktop.portal.Screenshot")) {
        bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), member));
      } else {
        bus.send(m.createReply(QVariant::fromValue(QDBusVariant(QVariant(m_o.version)))));
      }
      return true;
    }
    if (m.interface() == QLatin1String("org.freedesktop.portal.Screenshot") && member == QLatin1String("Screenshot")) {
      // This portal takes no screenshots: its pick is all it has.
      Log(m_o, QStringLiteral("Screenshot"));
      bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
      return true;
    }
    if (m.interface() == QLatin1String("org.freedesktop.portal.Screenshot") && member == QLatin1String("PickColor")) {
      Log(m_o, QStringLiteral("PickColor parent=%1").arg(m.arguments().value(0).toString()));
      if (m_o.version < 2) {
        bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        return true;
      }
      const QVariantMap options = qdbus_cast<QVariantMap>(m.arguments().value(1));
      QString sender = m.service();
      sender.remove(QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char('_'));
      const QString path = m_o.otherPath ? QStringLiteral("/org/freedesktop/portal/desktop/request/elsewhere/7")
                                         : QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                               .arg(sender, options.value(QStringLiteral("handle_token")).toString());
      bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(path))));
      if (m_o.leaveOnPick) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return true;
      }
      if (m_o.hold) return true;
      QDBusMessage response = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
      if (m_o.badSignature) {
        response << QStringLiteral("zero");
      } else {
        response << m_o.response << QVariant::fromValue(ColorResults(m_o));
      }
      bus.send(response);
      if (m_o.otherPath) {
        // The caller can listen on this path only after reading the reply:
        // say it again until it surely has (a real picker answers much later).
        auto* repeat = new QTimer(qApp);
        QObject::connect(repeat, &QTimer::timeout, [repeat, response, bus, n = 0]() mutable {
          QDBusConnection(bus).send(response);
          if (++n >= 200) repeat->deleteLater();
        });
        repeat->start(50);
      }
      return true;
    }
    return false;
  }

 private:
  Options m_o;
};

bool ParseColor(const QString& text, double out[3]) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const QString p = parts[i].trimmed();
    if (p == QLatin1String("nan")) {
      out[i] = std::nan("");
      continue;
    }
    bool ok = false;
    out[i] = p.toDouble(&ok);
    if (!ok) return false;
  }
  return true;
}

bool Parse(const QStringList& args, Options* o) {
  if (args.size() < 2) return false;
  o->mode = args[1];
  for (int i = 2; i < args.size(); ++i) {
    const QString a = args[i];
    auto next = [&](QString* value) {
      if (i + 1 >= args.size()) return false;
      *value = args[++i];
      return true;
    };
    QString v;
    if (a == QLatin1String("--name")) {
      if (!next(&o->name)) return false;
    } else if (a == QLatin1String("--response")) {
      if (!next(&v)) return false;
      o->response = v.toUInt();
    } else if (a == QLatin1String("--color")) {
      if (!next(&v) || !ParseColor(v, o->color)) return false;
    } else if (a == QLatin1String("--version")) {
      if (!next(&v)) return false;
      o->version = v.toUInt();
    } else if (a == QLatin1String("--shot")) {
      if (!next(&v)) return false;
      const QStringList wh = v.split(QLatin1Char('x'));
      if (wh.size() != 2) return false;
      o->shot = QSize(wh[0].toInt(), wh[1].toInt());
      if (o->shot.isEmpty()) return false;
    } else if (a == QLatin1String("--shot-response")) {
      if (!next(&v)) return false;
      o->shotResponse = v.toInt();
    } else if (a == QLatin1String("--shot-as")) {
      if (!next(&o->shotAs)) return false;
    } else if (a == QLatin1String("--shot-hold")) {
      o->shotHold = true;
    } else if (a == QLatin1String("--shot-delay")) {
      if (!next(&v)) return false;
      o->shotDelayMs = v.toInt();
    } else if (a == QLatin1String("--log")) {
      if (!next(&o->log)) return false;
    } else if (a == QLatin1String("--ready")) {
      if (!next(&o->ready)) return false;
    } else if (a == QLatin1String("--silent-version")) {
      o->silentVersion = true;
    } else if (a == QLatin1String("--leave-on-pick")) {
      o->leaveOnPick = true;
    } else if (a == QLatin1String("--hold")) {
      o->hold = true;
    } else if (a == QLatin1String("--kill-caller")) {
      o->killCaller = true;
    } else if (a == QLatin1String("--quit-on-pick")) {
      o->quitOnPick = true;
    } else if (a == QLatin1String("--other-path")) {
      o->otherPath = true;
    } else if (a == QLatin1String("--bad-color")) {
      o->badColor = true;
    } else if (a == QLatin1String("--bad-signature")) {
      o->badSignature = true;
    } else {
      return false;
    }
  }
  return true;
}

int WaitName(const QString& name, double seconds, bool owned) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return 1;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < qint64(seconds * 1000)) {
    if (bus.interface()->isServiceRegistered(name).value() == owned) return 0;
    QThread::msleep(20);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QLatin1String("wait-name")) return WaitName(args[2], args[3].toDouble(), true);
  if (args.size() == 4 && args[1] == QLatin1String("wait-gone")) return WaitName(args[2], args[3].toDouble(), false);

  Options o;
  if (!Parse(args, &o) || (o.mode != QLatin1String("backend") && o.mode != QLatin1String("frontend")) ||
      (o.mode == QLatin1String("backend") && o.name.isEmpty())) {
    std::fprintf(stderr, "usage: see the head of fake_portal.cpp\n");
    return 2;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "fake_portal: no session bus\n");
    return 1;
  }
  QDBusVirtualObject* object = nullptr;
  QString name;
  if (o.mode == QLatin1String("backend")) {
    object = new Backend(o);
    name = o.name;
  } else {
    object = new Frontend(o);
    name = QStringLiteral("org.freedesktop.portal.Desktop");
  }
  // The backend's requests live below its object, each at the handle the
  // frontend gave it.
  const QDBusConnection::VirtualObjectRegisterOption paths =
      o.mode == QLatin1String("backend") ? QDBusConnection::SubPath : QDBusConnection::SingleNode;
  if (!bus.registerVirtualObject(kObjectPath, object, paths) || !bus.registerService(name)) {
    std::fprintf(stderr, "fake_portal: cannot take %s\n", qPrintable(name));
    return 1;
  }
  SignalReady(o);
  return app.exec();
}
