/*
 * Gathers the environment and the toolkit's screen names into plain facts, then derives the kind
 * of window system and its abilities from those facts alone. The deriving step touches neither the
 * environment nor the toolkit, so it can run on made-up facts. The answer for this process is
 * worked out afresh until a toolkit application exists, and is kept from then on.
 */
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

bool InsideWayland(const DisplaySessionFacts& facts) {
  // XWayland names its outputs XWAYLAND0, XWAYLAND1, ...
  for (const std::string& name : facts.outputNames) {
    if (StartsWith(name, "XWAYLAND")) return true;
  }
  // The session says so even where the X server does not tell.
  return facts.sessionType == "wayland" || !facts.waylandDisplay.empty();
}

WindowSystemKind KindOf(const DisplaySessionFacts& facts) {
  if (StartsWith(facts.platformName, "wayland")) return WindowSystemKind::Wayland;
  // The toolkit reports "xcb" in both cases: with WAYLAND_DISPLAY set to "wayland-0" the result is
  // XWayland, with no sign of Wayland it is X11.
  if (facts.platformName == "xcb") return InsideWayland(facts) ? WindowSystemKind::XWayland : WindowSystemKind::X11;
  if (facts.platformName == "offscreen") return WindowSystemKind::Offscreen;
  return WindowSystemKind::Other;
}

}  // namespace

WindowSystem WindowSystemOf(const DisplaySessionFacts& facts) {
  WindowSystem w;
  w.kind = KindOf(facts);
  const bool wayland = w.kind == WindowSystemKind::Wayland;
  // The session is tested besides the kind, which rules out XWayland and also an offscreen run
  // started from a Wayland session.
  w.readsScreen = !wayland && !InsideWayland(facts);
  w.placesWindows = !wayland;
  w.keepsOnTop = !wayland;
  w.sharesWindowIds = w.kind == WindowSystemKind::X11 || w.kind == WindowSystemKind::XWayland;
  w.grabsPointer = w.kind != WindowSystemKind::Offscreen && !wayland;
  return w;
}

bool ScreenReadableIn(const DisplaySessionFacts& facts) { return WindowSystemOf(facts).readsScreen; }

WindowSystem CurrentWindowSystem() {
  // The window system stays for the process's life; asked once the toolkit
  // runs on it.
  static WindowSystem known;
  static bool asked = false;
  // Without an application object the platform name is empty and the kind comes out as Other, so
  // an answer that early must not be kept.
  if (!asked && QGuiApplication::instance() != nullptr) {
    known = WindowSystemOf(CurrentDisplaySessionFacts());
    asked = true;
  }
  return asked ? known : WindowSystemOf(CurrentDisplaySessionFacts());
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
