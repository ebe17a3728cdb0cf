/*
 * Picks the toolkit's platform plugin from the environment and hands the choice on through
 * QT_QPA_PLATFORM, so ApplyStartupPlatform has to run before the QApplication is created. It
 * gathers the variables and leaves the decision to ChooseStartupPlatform, which looks at nothing
 * but its argument. An empty return from ApplyStartupPlatform means there is nothing to report;
 * other text says why no display can be used.
 */
#include "platform/startup_platform.h"

#include <QDir>
#include <QLibraryInfo>
#include <cstdlib>

#include "platform/x_display_probe.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

bool WaylandPlatformInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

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
  // The probe opens a real connection, so it is skipped where ChooseStartupPlatform would not look
  // at the result.
  if (env.qtPlatform.empty() && waylandSession && !env.display.empty()) {
    env.xServerAnswers = XDisplayReachable(env.display.c_str());
  }
  const std::string choice = ChooseStartupPlatform(env);
  if (choice.empty()) return std::string();
  if (choice == "wayland" && !WaylandPlatformInstalled()) {
    return "no display: this Wayland session has no X server, and the toolkit's Wayland support "
           "(Debian package qt6-wayland) is not installed";
  }
  setenv("QT_QPA_PLATFORM", choice.c_str(), 1);
  return std::string();
}
