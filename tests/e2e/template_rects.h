// Where the program lays out its controls, read from its own dialog
// templates, so that the end-to-end suites click and read back exactly the
// places the program uses.
#pragma once

namespace e2e {

// A control's place in its dialog's template, in dialog units.
struct Du {
  int x, y, w, h;
};

// Control `id` of the main dialog and of the capture window; the test
// program stops with a message when the template has no such control.
Du MainControl(int id);
// The main dialog's client area: x and y 0.
Du MainDialog();
Du CaptureControl(int id);

}  // namespace e2e
