// A private session bus and the desktop portal on it, for tests: the real
// xdg-desktop-portal with the fake backend, or the fake portal alone. Every
// process is a child of the test and ends with it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace portal {

// A session bus of the test's own, on which nothing is started on demand:
// a portal is there only when the test starts one.
class PrivateBus {
 public:
  PrivateBus() = default;
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  ~PrivateBus();

  // Empty on success, otherwise why the bus cannot run here.
  std::string Start();
  void Stop();

  const std::string& address() const { return address_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string address_;
  pid_t daemon_ = -1;
};

class Portal {
 public:
  explicit Portal(const PrivateBus& bus) : bus_(bus) {}
  Portal(const Portal&) = delete;
  Portal& operator=(const Portal&) = delete;
  ~Portal();

  // Why the real portal cannot run on this machine, or empty.
  static std::string RealPortalMissing();

  // The real xdg-desktop-portal with the fake backend, started with
  // `backendArgs` (see fake_portal.cpp). Empty on success, else what failed.
  std::string StartReal(const std::vector<std::string>& backendArgs);
  // The fake portal alone, playing xdg-desktop-portal.
  std::string StartFake(const std::vector<std::string>& frontendArgs);
  void Stop();

  // The requests the backend or fake portal received, one per line.
  std::string Log() const;
  // Whether the portal process still runs.
  bool PortalRunning();

 private:
  std::vector<std::string> Env(bool forPortal) const;
  std::string WaitPortalName(bool owned) const;

  const PrivateBus& bus_;
  pid_t backend_ = -1;
  pid_t portal_ = -1;
  std::string logPath_;
};

}  // namespace portal
