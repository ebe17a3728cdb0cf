/*
 * Turns the current screen's own answer about readable pixels into a BOOL.
 */
#include "platform/session/screen_access.h"

#include "platform/session/private/desktop_screen.h"

BOOL IsScreenReadable() { return CurrentScreen().Readable() ? TRUE : FALSE; }
