// The modifier keys as of the key message being handled, which GetKeyState
// answers. Private to the platform layer.
#pragma once

#include <Qt>

// Sets the state for the life of the object (one key message's handling).
class MessageKeyState {
 public:
  explicit MessageKeyState(Qt::KeyboardModifiers modifiers);
  ~MessageKeyState();
  MessageKeyState(const MessageKeyState&) = delete;
  MessageKeyState& operator=(const MessageKeyState&) = delete;

 private:
  bool m_hadPrevious;
  Qt::KeyboardModifiers m_previous;
};
