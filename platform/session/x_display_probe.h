// Asking whether an X server answers, without the toolkit (which aborts the
// process when none does).
#pragma once

// True when an X server accepts a connection on `display`; also true when
// the X client library is missing, so that the toolkit reports what it finds.
bool XDisplayReachable(const char* display);
