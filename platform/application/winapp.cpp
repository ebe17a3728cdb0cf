/*
 * Takes the process from main to the event loop. Constructing a CWinApp registers it as the
 * application object and as the fallback for commands, and AfxWinMain later picks it up through
 * AfxGetApp, so one must exist by then. Platform and display checks come before the toolkit
 * starts, so that a failure ends in one line on stderr. LoadString and LoadIcon look up resources
 * by id.
 */
#include "platform/application/winapp.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/data/private/icon.h"
#include "platform/data/private/toolkit_language.h"
#include "platform/data/resources.h"
#include "platform/session/startup_platform.h"
#include "platform/session/x_display_probe.h"

namespace {

CWinApp* g_app = nullptr;

// Returns an empty string when a display can be used, else why not.
const char* NoDisplayReason() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // A platform such as "offscreen" needs no X server; unset, empty or "xcb..." goes on to the
  // checks below.
  if (platform != nullptr && *platform != '\0' && std::strncmp(platform, "xcb", 3) != 0) return "";
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == '\0')) {
    // Wayland counts only when DISPLAY is missing or empty.
    if (wayland != nullptr && *wayland != '\0') return "";
    return "no display: DISPLAY is not set (start it from a desktop session, or set DISPLAY)";
  }
  if (!XDisplayReachable(display)) return "no display: cannot connect to the X server named by DISPLAY";
  return "";
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char*) {
  g_app = this;
  AfxSetCommandFallback(this);
}

CWinApp::~CWinApp() {
  // An object that a later one has replaced must not clear the newer registration.
  if (g_app != this) return;
  g_app = nullptr;
  AfxSetCommandFallback(nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::OnHelp() {
  // The program ships no help file; the help command has nothing to open.
}

HICON CWinApp::LoadIcon(UINT id) const { return AfxFindIcon(int(id)); }

CWinApp* AfxGetApp() { return g_app; }

// maxCount includes the terminator: "Hello" with maxCount 4 stores "Hel" and returns 3.
int LoadString(UINT id, char* buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  buffer[0] = '\0';
  const ResourceSet* set = AfxGetResourceSet();
  if (set == nullptr) return 0;
  for (const StringEntry& s : set->strings) {
    if (s.id == int(id) && s.text != nullptr) {
      int n = int(std::strlen(s.text));
      if (n > maxCount - 1) n = maxCount - 1;
      std::memcpy(buffer, s.text, size_t(n));
      buffer[n] = '\0';
      return n;
    }
  }
  return 0;
}

int AfxWinMain(int argc, char** argv) {
  // Must precede QApplication, whose constructor selects the platform plugin and aborts when it
  // cannot connect.
  const std::string platformProblem = ApplyStartupPlatform();
  if (!platformProblem.empty()) {
    std::fprintf(stderr, "velorin: %s\n", platformProblem.c_str());
    return 1;
  }
  const char* reason = NoDisplayReason();
  if (*reason != '\0') {
    std::fprintf(stderr, "velorin: %s\n", reason);
    return 1;
  }
  QApplication qapp(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Closing the last window does not end exec(); something has to quit the loop explicitly.
  QApplication::setQuitOnLastWindowClosed(false);
  // The system's dialogs (the font dialog) speak the desktop's language, as
  // common dialogs do.
  InstallToolkitTranslation();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  // FALSE means the program is already done: the event loop is skipped and the status is 0.
  if (!app->InitInstance()) return 0;
  return qapp.exec();
}
