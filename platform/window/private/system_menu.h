// The window's system menu and its keyboard move. Linux window managers own
// the title-bar menu, so a dialog shows a popup of its own.
#pragma once

class CWnd;
class QPoint;

// Shows the dialog's system menu at a global position; a choice arrives as
// WM_SYSCOMMAND.
void ShowSystemMenu(CWnd* dialog, const QPoint& globalPos);
// Moves the dialog with the arrow keys until Enter or a click keeps the new
// place or Esc puts it back.
void StartKeyboardMove(CWnd* dialog);
