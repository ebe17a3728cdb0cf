// The user's keys while the frozen desktop is up: they belong to the window
// over it (the capture window). Where that window is drawn inside the
// frozen desktop they reach the frozen desktop's windows and are handed on;
// where it stands over it, unmanaged on X, it holds the keyboard. Private
// to the platform layer.
#pragma once

class QEvent;
class QWidget;

// Grabs the keyboard for `window` once it is mapped (tried for a while
// until the server grants it). Released when the window goes.
void HoldKeyboard(QWidget* window);
// Hands a key event that reached the frozen desktop to `over`'s focus
// widget; false (nothing done) while `over` is gone or hidden.
bool ForwardKey(QWidget* over, QEvent* event);
