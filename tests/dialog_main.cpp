// Entry of the dialog suites: the toolkit on its offscreen platform and the
// application's resources.
#include <gtest/gtest.h>

#include "platform/application/winapp.h"
#include "platform/testing/testing.h"
#include "res/resources.h"

// Stands in for the program's application object, from which the dialogs
// load their icon.
CWinApp g_testApp;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  vtest::StartOffscreen(argc, argv);
  AfxSetResourceSet(&VelorinResources());
  return RUN_ALL_TESTS();
}
