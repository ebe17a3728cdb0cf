// Entry of the portal suite: a private session bus for the whole process,
// so that nothing of the machine's own desktop answers, then the toolkit on
// its offscreen platform and the application's resources.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application/winapp.h"
#include "platform/testing/testing.h"
#include "res/resources.h"
#include "tests/portal/portal_session.h"

CWinApp g_testApp;
portal::PrivateBus* g_bus = nullptr;
std::string g_busProblem;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  portal::PrivateBus bus;
  if (GTEST_FLAG_GET(list_tests)) {
    g_busProblem = "only listing";
  } else {
    g_busProblem = bus.Start();
  }
  g_bus = &bus;
  // Never the machine's own session bus: a failed start leaves none at all.
  setenv("DBUS_SESSION_BUS_ADDRESS", g_busProblem.empty() ? bus.address().c_str() : "unix:path=/nonexistent", 1);
  vtest::StartOffscreen(argc, argv);
  AfxSetResourceSet(&VelorinResources());
  const int status = RUN_ALL_TESTS();
  bus.Stop();
  return status;
}
