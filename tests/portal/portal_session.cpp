/*
 * Runs helper processes for a test and reports failures as text, an empty string meaning success.
 * The bus comes first: it makes a temporary directory, writes its configuration there and spawns
 * dbus-daemon. A portal holds a reference to that bus and reads its directory and address whenever
 * it builds an environment, so the bus must be started before the portal and outlive it. Logs, the
 * ready marker and the backend description all live in the bus directory and vanish with it.
 */
#include "tests/portal/portal_session.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/x_session.h"

namespace portal {

namespace {

constexpr const char* kPortalExe = "/usr/libexec/xdg-desktop-portal";
constexpr const char* kDesktop = "velorintest";
constexpr const char* kBackendName = "org.freedesktop.impl.portal.desktop.velorintest";
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string BaseEnvPath() {
  const char* path = std::getenv("PATH");
  return "PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path);
  f << text;
  return bool(f);
}

}  // namespace

PrivateBus::~PrivateBus() { Stop(); }

std::string PrivateBus::Start() {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char tmpl[] = "/tmp/velorin-portal-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  dir_ = tmpl;
  const std::string socket = dir_ + "/bus";
  // No <servicedir>: nothing is started on demand, so "no portal" means it.
  const std::string config =
      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
      "<busconfig>\n"
      "  <type>session</type>\n"
      "  <listen>unix:path=" +
      socket +
      "</listen>\n"
      "  <auth>EXTERNAL</auth>\n"
      "  <policy context=\"default\">\n"
      "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
      "    <allow eavesdrop=\"true\"/>\n"
      "    <allow own=\"*\"/>\n"
      "  </policy>\n"
      "</busconfig>\n";
  if (!WriteFile(dir_ + "/bus.conf", config)) return "cannot write the bus configuration";
  daemon_ = e2e::Spawn({"dbus-daemon", "--nofork", "--config-file=" + dir_ + "/bus.conf"}, {BaseEnvPath()},
                       dir_ + "/dbus-daemon.log");
  // The wait also ends when the daemon dies, so a bad start is reported without using up the ten
  // seconds. The second check of the socket then tells the two outcomes apart.
  if (!e2e::WaitUntil([&] { return Exists(socket) || !e2e::Alive(daemon_); }, e2e::Seconds(10)) || !Exists(socket)) {
    return "dbus-daemon did not start: " + e2e::ReadFile(dir_ + "/dbus-daemon.log");
  }
  address_ = "unix:path=" + socket;
  return "";
}

// Can be called repeatedly, and after a failed start: the process id and the directory are checked
// separately. The daemon goes first because its socket and log are in the directory being removed.
// The error code overload keeps a failed removal from throwing out of the destructor.
void PrivateBus::Stop() {
  if (daemon_ > 0) e2e::Stop(daemon_);
  daemon_ = -1;
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  dir_.clear();
}

Portal::~Portal() { Stop(); }

std::string Portal::RealPortalMissing() {
  if (access(kPortalExe, X_OK) != 0) return std::string(kPortalExe) + " is not installed (package xdg-desktop-portal)";
  return "";
}

std::vector<std::string> Portal::Env(bool forPortal) const {
  std::vector<std::string> env = {BaseEnvPath(), "HOME=" + bus_.dir(), "XDG_RUNTIME_DIR=" + bus_.dir(),
                                  "DBUS_SESSION_BUS_ADDRESS=" + bus_.address(), "LANG=C.UTF-8"};
  if (forPortal) {
    env.push_back("XDG_DESKTOP_PORTAL_DIR=" + bus_.dir() + "/portals");
    // Must equal the UseIn value that StartReal writes, as xdg-desktop-portal matches the two to
    // choose its backend.
    env.push_back(std::string("XDG_CURRENT_DESKTOP=") + kDesktop);
    env.push_back("GIO_USE_VFS=local");
  }
  return env;
}

std::string Portal::WaitPortalName(bool owned) const {
  const e2e::RunResult r =
      e2e::Run({FAKE_PORTAL_EXE, owned ? "wait-name" : "wait-gone", kPortalName, "10"}, Env(false), e2e::Seconds(15));
  if (r.status == 0) return "";
  return std::string("the portal's name ") + (owned ? "did not appear" : "did not go") + " on the bus" +
         (r.err.empty() ? "" : ": " + r.err);
}

std::string Portal::StartReal(const std::vector<std::string>& backendArgs) {
  if (std::string missing = RealPortalMissing(); !missing.empty()) return missing;
  const std::string portals = bus_.dir() + "/portals";
  // The result can be ignored: a directory left by an earlier start is fine, and one that cannot
  // be made shows when the write below fails.
  mkdir(portals.c_str(), 0700);
  // Screenshot is offered only by a backend that also offers Access.
  if (!WriteFile(portals + "/" + kDesktop + ".portal",
                 std::string("[portal]\nDBusName=") + kBackendName +
                     "\nInterfaces=org.freedesktop.impl.portal.Screenshot;org.freedesktop.impl.portal.Access;\n"
                     "UseIn=" +
                     kDesktop + "\n")) {
    return "cannot write the .portal file";
  }
  logPath_ = bus_.dir() + "/requests.log";
  std::remove(logPath_.c_str());
  const std::string ready = bus_.dir() + "/backend.ready";
  // A marker left by an earlier start would end the wait below before the new backend is ready.
  std::remove(ready.c_str());
  std::vector<std::string> argv = {FAKE_PORTAL_EXE, "backend", "--name",  kBackendName,
                                   "--log",         logPath_,  "--ready", ready};
  argv.insert(argv.end(), backendArgs.begin(), backendArgs.end());
  // The backend is up before the portal is spawned, since this bus will not start it on demand.
  backend_ = e2e::Spawn(argv, Env(false), bus_.dir() + "/backend.out");
  if (!e2e::WaitUntil([&] { return Exists(ready) || !e2e::Alive(backend_); }, e2e::Seconds(10)) || !Exists(ready)) {
    return "the fake backend did not start: " + e2e::ReadFile(bus_.dir() + "/backend.out");
  }
  portal_ = e2e::Spawn({kPortalExe, "--verbose"}, Env(true), bus_.dir() + "/portal.log");
  // A failure here leaves both processes running; Stop or the destructor ends them.
  if (std::string failed = WaitPortalName(true); !failed.empty()) {
    return failed + "\n" + e2e::ReadFile(bus_.dir() + "/portal.log");
  }
  return "";
}

std::string Portal::StartFake(const std::vector<std::string>& frontendArgs) {
  logPath_ = bus_.dir() + "/requests.log";
  std::remove(logPath_.c_str());
  std::vector<std::string> argv = {FAKE_PORTAL_EXE, "frontend", "--log", logPath_};
  argv.insert(argv.end(), frontendArgs.begin(), frontendArgs.end());
  // Kept in the same field as the real portal's process, so Stop and PortalRunning serve both;
  // backend_ is not touched.
  portal_ = e2e::Spawn(argv, Env(false), bus_.dir() + "/frontend.out");
  if (std::string failed = WaitPortalName(true); !failed.empty()) {
    return failed + "\n" + e2e::ReadFile(bus_.dir() + "/frontend.out");
  }
  return "";
}

void Portal::Stop() {
  // Noted before the ids are reset. A second call, such as the destructor's after an explicit
  // Stop, thus skips the wait, which needs a bus that still runs.
  const bool hadPortal = portal_ > 0;
  if (portal_ > 0) e2e::Stop(portal_);
  if (backend_ > 0) e2e::Stop(backend_);
  portal_ = backend_ = -1;
  // The next portal must not meet this one's name still on the bus.
  if (hadPortal) WaitPortalName(false);
}

// The path survives Stop, so requests can be read after the portal has ended, as long as the bus
// directory exists.
std::string Portal::Log() const { return logPath_.empty() ? "" : e2e::ReadFile(logPath_); }

bool Portal::PortalRunning() { return e2e::Alive(portal_); }

}  // namespace portal
