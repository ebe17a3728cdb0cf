// The desktop clipboard, for text, and the global memory blocks that carry
// data onto it. Text is code page 932 bytes; the clipboard publishes it as
// ordinary Unicode text (the CLIPBOARD selection on X11), so other programs
// paste it.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

// A block of `bytes` bytes, zero-filled; null when the size is 0 or the
// memory is not available. Only GMEM_FIXED is supported.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes; null for a null block.
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
// Frees a block that the caller still owns; returns null.
HGLOBAL GlobalFree(HGLOBAL mem);

// Copies src with its terminating zero byte; returns dst.
char* lstrcpy(char* dst, const char* src);

// Fails while the clipboard is already open, by whichever caller.
BOOL OpenClipboard(HWND owner);
// Removes every format. Only while open.
BOOL EmptyClipboard();
// CF_TEXT only, while open: publishes the block's text up to its first zero
// byte. On success the clipboard owns the block (until it is next emptied)
// and the block is returned; on failure null is returned and the caller
// still owns it.
HGLOBAL SetClipboardData(UINT format, HGLOBAL mem);
BOOL CloseClipboard();
