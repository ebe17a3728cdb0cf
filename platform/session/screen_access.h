// Whether the program can read the screen's pixels itself (see
// display_session.h for the session's part in it).
#pragma once

#include "platform/base/wintypes.h"
#include "platform/session/display_session.h"

// TRUE when reading screen pixels gives what the user sees, as the current
// screen says.
BOOL IsScreenReadable();
