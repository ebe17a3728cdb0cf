// The stack of modal dialog runs, innermost last. The focus and the owner of
// a new window are looked up here.
#pragma once

struct WindowImpl;

void PushModal(WindowImpl* window);
void PopModal(WindowImpl* window);
// The window whose modal run is innermost, or null.
WindowImpl* InnermostModal();
