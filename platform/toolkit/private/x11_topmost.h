// Topmost windows stay above when a window manager starts or replaces
// another: the new one is told again, since it may not have seen the
// request (none was running then) or may not carry it over. Private to the
// platform layer; without X nothing happens.
#pragma once

// Starts watching, once; cheap to call again.
void X11KeepTopMostAcrossWindowManagers();
