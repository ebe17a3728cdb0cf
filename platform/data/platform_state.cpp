/*
 * Holds the one shared state object, built on first use.
 */
#include "platform/data/platform_state.h"

PlatformState& AfxPlatformState() {
  static PlatformState state;
  return state;
}
