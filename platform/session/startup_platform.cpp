/*
 * Picks the toolkit's platform plugin from the environment and finds out early when that platform
 * could not start. ApplyStartupPlatform collects the variables into a StartupEnvironment,
 * ChooseStartupPlatform decides from that struct alone, and the outcome is tested against the
 * compositor's socket and the plugin directory. QT_QPA_PLATFORM is written last, so a returned
 * error leaves the environment as it was.
 */
#include "platform/session/startup_platform.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>

#include "platform/session/x_display_probe.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Whether a compositor accepts connections on WAYLAND_DISPLAY (unset:
// wayland-0), which names a socket in XDG_RUNTIME_DIR or, absolute, anywhere.
bool WaylandCompositorReachable(std::string name) {
  if (name.empty()) name = "wayland-0";
  const std::string socketPath = name[0] == '/' ? name : Env("XDG_RUNTIME_DIR") + "/" + name;
  if (socketPath[0] != '/') return false;
  sockaddr_un address{};
  // The copy below includes the terminating zero, so a path exactly as long as sun_path is already
  // too long.
  if (socketPath.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool WaylandPlatformInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

// With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0, an answering X server gives "xcb" and a silent
// one "wayland". When only XDG_SESSION_TYPE says wayland and no X server can be used, the result
// is empty.
std::string ChooseStartupPlatform(const StartupEnvironment& env) {
  if (!env.qtPlatform.empty()) return std::string();
  const bool waylandSession = !env.waylandDisplay.empty() || env.sessionType == "wayland";
  if (!waylandSession) return std::string();
  if (!env.display.empty() && env.xServerAnswers) return "xcb";
  // No XWayland to run on: natively, where the compositor lets us connect.
  if (!env.waylandDisplay.empty()) return "wayland";
  return std::string();
}

std::string ApplyStartupPlatform() {
  StartupEnvironment env;
  env.qtPlatform = Env("QT_QPA_PLATFORM");
  env.display = Env("DISPLAY");
  env.waylandDisplay = Env("WAYLAND_DISPLAY");
  env.sessionType = Env("XDG_SESSION_TYPE");
  const bool waylandSession = !env.waylandDisplay.empty() || env.sessionType == "wayland";
  // The X server is probed only when its answer can change the choice; otherwise xServerAnswers
  // keeps its default, which ChooseStartupPlatform then doesn't reach.
  if (env.qtPlatform.empty() && waylandSession && !env.display.empty()) {
    env.xServerAnswers = XDisplayReachable(env.display.c_str());
  }
  const std::string choice = ChooseStartupPlatform(env);
  // The platform that will really be used, so a user's own "wayland" gets the compositor test too.
  const std::string platform = choice.empty() ? env.qtPlatform : choice;
  // The toolkit aborts the process when it cannot reach the compositor;
  // say why in one line instead.
  if ((platform == "wayland" || platform == "wayland-egl") && !WaylandCompositorReachable(env.waylandDisplay)) {
    return "no display: cannot connect to the Wayland compositor named by WAYLAND_DISPLAY";
  }
  if (choice.empty()) return std::string();
  if (choice == "wayland" && !WaylandPlatformInstalled()) {
    return "no display: this Wayland session has no X server, and the toolkit's Wayland support "
           "(Debian package qt6-wayland) is not installed";
  }
  setenv("QT_QPA_PLATFORM", choice.c_str(), 1);
  return std::string();
}
