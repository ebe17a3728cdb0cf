// Test helpers: drive real dialogs on the toolkit's offscreen platform as a
// user would (clicks, keys, typing, scroll bar parts) and read back what
// they show. Texts are code page 932 bytes, as everywhere in the API.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/dialogs/dialog.h"

class ScreenSource;

namespace vtest {

// Starts the toolkit once per process on the offscreen platform and hands
// it the application's resources.
void StartOffscreen(int argc, char** argv);
void ProcessEvents();

// Creating the main window without its modal run; the window is shown and
// active.
void Activate(CDialog* dialog);

// Input, delivered to the control's widget as real events.
void Click(CDialog* dialog, int id);
void RightClickBackground(CDialog* dialog);
// Asks for a control's menu as a right click on it does.
void RightClick(CDialog* dialog, int id);
enum class Key {
  Enter,
  Escape,
  Tab,
  BackTab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Backspace,
  SelectAll,
  Paste,
  F1,
  Menu,
  ShiftF10,
  AltSpace,
  Cut,
  Undo,
  ShiftLeft,
  ShiftRight,
  ShiftUp,
  ShiftDown,
  Home,
  End,
  PageUp,
  PageDown
};
void Press(Key key);
// Presses a key on a control of `dialog`, wherever the focus is (a key the
// user meant for it while another window took the focus).
void PressOn(CDialog* dialog, int id, Key key);
// Types into the control that has the focus.
void Type(const std::string& text);
// Gives the control the keyboard focus as a click would.
void Focus(CDialog* dialog, int id);
void SetClipboardText(const std::string& text);
// Puts UTF-8 text on the clipboard, for characters code page 932 lacks.
void SetClipboardUtf8(const std::string& text);
std::string ClipboardText();
// Puts text, HTML and an image on the clipboard at once, as another program
// might; ClipboardFormats lists the MIME types it holds.
void SetClipboardRichData();
std::vector<std::string> ClipboardFormats();

enum class ScrollPart { LeftArrow, RightArrow, LeftTrough, RightTrough };
void ClickScrollBar(CDialog* dialog, int id, ScrollPart part);
// Drags the thumb through each position in turn, then releases it.
void DragThumb(CDialog* dialog, int id, const std::vector<int>& positions);

// Read back.
std::string Text(CDialog* dialog, int id);
bool Checked(CDialog* dialog, int id);
int FocusedId();
int ScrollPos(CDialog* dialog, int id);
// Pixel of a control's surface in client coordinates; id 0 reads the
// dialog's own paint surface.
COLORREF Pixel(CDialog* dialog, int id, int x, int y);
SIZE ClientSize(CDialog* dialog, int id);
// An owner-drawn control's surface in device pixels, which a scale factor
// makes more than its logical ones: a pixel, the size, and where logical
// coordinate `logical` begins.
COLORREF DevicePixel(CDialog* dialog, int id, int x, int y);
SIZE DeviceSize(CDialog* dialog, int id);
int DeviceEdge(CDialog* dialog, int id, int logical);
// Ids of the dialog's controls in creation order, with their class names
// ("Button", "Edit", "Static", "ScrollBar").
std::vector<std::pair<int, std::string>> Controls(CDialog* dialog);
// What assistive technology reads of a control (id 0: the dialog itself):
// its role as the toolkit names it ("ScrollBar", "EditableText", "Graphic",
// "StaticText", "Button", "Dialog"...), name, description, the value of a
// control that has one (empty otherwise) and its text, all code page 932.
struct AccessibleInfo {
  std::string role;
  std::string name;
  std::string description;
  std::string value;
  std::string text;
};
AccessibleInfo Accessible(CDialog* dialog, int id);
// Sets a control's value, or an edit box's whole text, as assistive
// technology does.
void SetAccessibleValue(CDialog* dialog, int id, int value);
void SetAccessibleText(CDialog* dialog, int id, const std::string& text);
// Presses a button as assistive technology does, through its press action,
// and waits until the press has run.
void PressAccessibly(CDialog* dialog, int id);
// Texts of every control, in creation order.
std::vector<std::string> ControlTexts(CDialog* dialog);
// False while another modal window blocks the dialog's input.
bool IsEnabledForInput(CDialog* dialog);
SIZE WindowClientSize(CDialog* dialog);
std::string WindowTitle(CDialog* dialog);
bool IsAboveOthers(CDialog* dialog);
// Minimizes the window, or restores it.
void Minimize(CDialog* dialog, bool minimized);

// Nested modal dialogs. The function runs inside the next modal run, once
// its window is shown; InnermostDialog is that dialog.
void OnNextModal(std::function<void()> fn);  // an empty `fn` forgets the answer set
CDialog* InnermostDialog();
// Answers the next font dialog: picks `family` at `pixelSize` with the
// effects given and confirms, or cancels when family is empty. A color other
// than CLR_INVALID is chosen in the dialog's color list, where it has one.
// With `bold`, the family's bold weight is asked for.
void AnswerNextFontDialog(const std::string& familyUtf8, int pixelSize, bool underline, bool strikeOut,
                          COLORREF color = CLR_INVALID, bool bold = false);
// Answers the next file dialog as a user typing the path (UTF-8) and
// choosing the file type at `filterIndex` (1 for the first) would, or
// cancels it when the path is empty. Replacing a file is confirmed. *shown receives the file types it
// offered (code page 932), when not null. `then` runs as it is answered,
// to set the answer of a window that follows it.
void AnswerNextFileDialog(const std::string& pathUtf8, int filterIndex = 1, std::vector<std::string>* shown = nullptr,
                          std::function<void()> then = {});
// Closes the next message box with OK, keeping its text (code page 932).
void AnswerNextMessageBox(std::string* text);
// The same, keeping its text as the user reads it (UTF-8): every character,
// those code page 932 lacks included.
void AnswerNextMessageBoxUtf8(std::string* text);
// Whether the desktop's language, and so the toolkit's texts, is Japanese.
bool JapaneseSession();
// Confirms the next font dialog as it opened, touching nothing.
void AcceptNextFontDialogAsOpened();
// Clicks `family` in the next font dialog's family list, as a user would,
// and confirms.
void PickFamilyInNextFontDialog(const std::string& familyUtf8);
// Selects `family` in the next font dialog, clicks the style the family
// calls `style` (its own name, UTF-8) in the style list and confirms.
void PickStyleInNextFontDialog(const std::string& familyUtf8, const std::string& style);
// What the last answered font dialog showed when it opened: the family as
// its list names it (UTF-8), the size in pixels, the style selected in its
// list, the font's weight and effects, and every text it shows but the
// family's name and the size (labels, buttons, group titles, the entries of
// its drop-down lists and of its style list as shown, the style and sample
// boxes, the title) with, for each label and button, the family of its font;
// the style list's entries as shown, and the names assistive technology
// reads for the family, style and size lists and the sample (code page 932).
struct FontDialogStart {
  std::string family;
  int pixelSize = 0;
  int points = 0;  // as its size list shows it
  std::string listedFamily;
  std::string style;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::vector<std::string> texts;
  std::vector<std::string> fontFamilies;
  std::vector<std::string> styles;
  std::vector<std::string> accessibleNames;
};
FontDialogStart LastFontDialogStart();
// The name under which the font lists show the font that `family` resolves
// to: the desktop language's name of the family where it has one, or
// `family` itself where the list names it so (the generic "Sans Serif").
std::string ListedFamily(const std::string& familyUtf8);
// Opens the system menu with a right click on the dialog's background and
// chooses the item at `index`; returns the item texts seen in the popup.
std::vector<std::string> ChooseFromSystemMenu(CDialog* dialog, int index);
// Runs `open`, which opens a popup menu (and processes no events before), and chooses the item at `index`
// there (closes it for a negative index or none opened); returns the item
// texts seen, empty when no menu opened.
std::vector<std::string> ChooseFromMenu(const std::function<void()>& open, int index);

// Drags data over a control and drops it there, as another program would:
// text (UTF-8) when set, the bytes of MIME types, and a color as the toolkit
// keeps one (r, g, b 0..255) when colorRgb >= 0. Answers whether the control
// took the drag while it moved over it; the drop follows only then.
struct DragData {
  std::string textUtf8;
  bool hasText = false;
  std::vector<std::pair<std::string, std::string>> formats;  // MIME type, bytes
  int colorRgb = -1;                                         // 0xRRGGBB
};
bool DropOn(CDialog* dialog, int id, const DragData& data);
// Presses the left button on a control, moves the pointer as far as a drag
// needs and catches the drag the program starts: its MIME types with their
// bytes (a dragged color as its 16-bit RGBA bytes), and its text under
// "text/plain" (UTF-8). Empty when no drag started.
std::vector<std::pair<std::string, std::string>> DragFrom(CDialog* dialog, int id);

// Replaces the desktop the program sees: its pixels, monitors, pointer and
// whether it can be read. SetCursor moves the pointer of the screen set.
void SetScreen(const ScreenSource* screen);
void SetCursor(int x, int y);
// Makes every global memory allocation fail, as when memory runs out.
void FailGlobalAlloc(bool fail);
// Runs `fn` once, inside the wait for the desktop's color picker, once its
// first request (the portal's version) has gone out and the wait blocks.
void OnNextColorPickPending(std::function<void()> fn);
// Runs `fn` at every pass of whatever event loop runs (also inside a wait
// that spins a loop of its own), until called with null or the hooks are
// reset.
void OnEveryPass(std::function<void()> fn);
// Whether the window system can keep a window on top: -1 asks it, 0 or 1
// is the answer the program gets.
void SetKeepOnTopSupport(int supported);
// The refresh rate in Hz the screens report: -1 asks the window system.
void SetRefreshRate(int hz);
// Saves fail as a full disk makes them: the writes take `afterBytes` bytes,
// then fail with `writeError` (an errno); the flush to disk fails with
// `syncError` where it is not 0. -1 and 0: the system's writes again.
void FailFileWrites(long long afterBytes, int writeError, int syncError = 0);
// Every hook above back to what the program runs with: the real screen and
// cursor, timers that fire, allocations that succeed, the window system's
// own answers on keeping windows on top and on refresh rates, the system's
// file writes, no modal or wait answer set.
void ResetHooks();

// Timers: while held, they never fire by themselves and a test runs each
// tick with FireTimer (false when the dialog has no such timer).
void HoldTimers(bool hold);
bool FireTimer(CDialog* dialog, UINT_PTR id);
// Period of a running timer in milliseconds, -1 when there is none.
int TimerInterval(CDialog* dialog, UINT_PTR id);
// Releases a mouse button at a screen position, delivered as the window
// system delivers it: to the window that captures the mouse, wherever the
// pointer is. False when no window captures it.
enum class Button { Left, Right };
bool ReleaseCapturedButton(Button button, int screenX, int screenY);
// Puts the pointer of the screen set on a screen position and delivers the
// move to the window that captures the mouse, as the window system does.
// False when no window captures it.
bool MoveCapturedPointer(int screenX, int screenY);

}  // namespace vtest
