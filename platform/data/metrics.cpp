/*
 * Answers size queries from fixed values, without asking the desktop.
 */
#include "platform/data/metrics.h"

#include "platform/base/winmsg.h"

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
  }
}
