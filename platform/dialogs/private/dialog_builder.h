// Builds a dialog's window and controls from its template: dialog units to
// pixels through the template font, template order as creation and tab
// order, each control attached to a CWnd that the dialog owns.
#pragma once

class CWnd;
class QWidget;
struct DialogTemplate;

// Returns false when the window cannot be made.
bool BuildDialog(CWnd* dialog, const DialogTemplate& tpl, QWidget* owner);
