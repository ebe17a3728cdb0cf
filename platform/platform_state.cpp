/*
 * Hands out one process-wide state object, constructed on the first call.
 */
#include "platform/platform_state.h"

PlatformState& AfxPlatformState() {
  static PlatformState state;
  return state;
}
