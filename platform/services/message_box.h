// Message boxes: a line of text with an icon and an OK button, modal over
// the program's windows.
#pragma once

#include "platform/base/wintypes.h"

// Buttons: only OK is offered.
constexpr UINT MB_OK = 0x00000000;
// Icons.
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;

// Shows `text` (code page 932) until the user closes it, over `owner` (may
// be null). A null caption takes the owner's title. Returns IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
