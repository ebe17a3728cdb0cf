#include "platform/session/display_session.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool ScreenReadableIn(const DisplaySessionFacts& facts) {
  // Natively on Wayland a client sees no pixels but its own.
  if (StartsWith(facts.platformName, "wayland")) return false;
  // An X server inside a Wayland session: XWayland names its outputs
  // XWAYLAND0, XWAYLAND1, ...
  for (const std::string& name : facts.outputNames) {
    if (StartsWith(name, "XWAYLAND")) return false;
  }
  // The session says so even where the X server does not tell.
  if (facts.sessionType == "wayland") return false;
  if (!facts.waylandDisplay.empty()) return false;
  return true;
}

DisplaySessionFacts CurrentDisplaySessionFacts() {
  DisplaySessionFacts facts;
  facts.sessionType = Env("XDG_SESSION_TYPE");
  facts.waylandDisplay = Env("WAYLAND_DISPLAY");
  if (QGuiApplication::instance() != nullptr) {
    facts.platformName = QGuiApplication::platformName().toStdString();
    for (const QScreen* screen : QGuiApplication::screens()) facts.outputNames.push_back(screen->name().toStdString());
  }
  return facts;
}
