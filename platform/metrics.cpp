/*
 * Answers 32 for the icon width and height, 0 for any other index.
 */
#include "platform/metrics.h"

#include "platform/winmsg.h"

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
  }
}
