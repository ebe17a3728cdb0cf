/*
 * Answers key and pointer questions: modifiers come from the key message being handled or else
 * from the toolkit, the pointer from the current screen source. MessageKeyState sets the message's
 * modifiers and restores the earlier ones when destroyed, so nested messages unwind correctly as
 * long as the objects end in reverse order.
 */
#include "platform/session/input.h"

#include <QGuiApplication>

#include "platform/base/winmsg.h"
#include "platform/session/private/desktop_screen.h"
#include "platform/session/private/key_state.h"

namespace {

// Set while a key message is handled.
bool g_inKeyMessage = false;
Qt::KeyboardModifiers g_messageModifiers;

}  // namespace

MessageKeyState::MessageKeyState(Qt::KeyboardModifiers modifiers)
    : m_hadPrevious(g_inKeyMessage), m_previous(g_messageModifiers) {
  g_inKeyMessage = true;
  g_messageModifiers = modifiers;
}

MessageKeyState::~MessageKeyState() {
  g_inKeyMessage = m_hadPrevious;
  g_messageModifiers = m_previous;
}

SHORT GetKeyState(int virtualKey) {
  const Qt::KeyboardModifiers mods =
      g_inKeyMessage ? g_messageModifiers : (qGuiApp ? QGuiApplication::keyboardModifiers() : Qt::NoModifier);
  Qt::KeyboardModifier which;
  switch (virtualKey) {
    case VK_SHIFT: which = Qt::ShiftModifier; break;
    case VK_CONTROL: which = Qt::ControlModifier; break;
    case VK_MENU: which = Qt::AltModifier; break;
    default: return 0;
  }
  // The high bit is the sign bit of a SHORT, so a key that is down also tests as negative.
  return (mods & which) ? SHORT(0x8000) : SHORT(0);
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  return CurrentScreen().Pointer(point) ? TRUE : FALSE;
}

BOOL SetCursorPos(int x, int y) { return CurrentScreen().MovePointer(POINT{x, y}) ? TRUE : FALSE; }
