// The stack of modal dialog runs, innermost last. The focus and the owner of
// a new window are looked up here.
#pragma once

class QWidget;
struct WindowImpl;

void PushModal(WindowImpl* window);
void PopModal(WindowImpl* window);
// The window whose modal run is innermost, or null.
WindowImpl* InnermostModal();

// Runs the test hook waiting for the next modal window, if one is set, once
// `shown` is on the screen.
void RunNextModalHook(QWidget* shown);
