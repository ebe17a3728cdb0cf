/*
 * Asks the current screen source, on each call, whether it is readable.
 */
#include "platform/screen_access.h"

#include "platform/private/desktop_screen.h"

BOOL IsScreenReadable() { return CurrentScreen().Readable() ? TRUE : FALSE; }
