/*
 * Carries text to the desktop clipboard in memory blocks: GlobalAlloc makes one, the caller fills
 * it through GlobalLock, and SetClipboardData converts its text and takes the block over. A flag
 * in the platform state gates emptying, setting and closing, so OpenClipboard must succeed first.
 * The caller owns a block until it is published, PublishedBlock after that.
 */
#include "platform/session/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <cstring>
#include <memory>
#include <new>

#include "platform/base/winmsg.h"
#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/session/private/clipboard.h"

struct GlobalBlock {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

namespace {

class HeapMemory : public BlockMemory {
 public:
  std::unique_ptr<char[]> Allocate(std::size_t bytes) override {
    // The trailing () zero-fills the bytes; nothrow turns exhausted memory into null, which
    // GlobalAlloc passes on.
    return std::unique_ptr<char[]>(new (std::nothrow) char[bytes]());
  }
};

// The block most recently handed to the clipboard; it lives until the
// clipboard is emptied again, as a handle returned by SetClipboardData may
// still be compared by the caller.
std::unique_ptr<GlobalBlock>& PublishedBlock() {
  static std::unique_ptr<GlobalBlock> block;
  return block;
}

}  // namespace

BlockMemory& CurrentBlockMemory() {
  static HeapMemory heap;
  BlockMemory* supplied = AfxPlatformState().blockMemory;
  return supplied != nullptr ? *supplied : heap;
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (flags != GMEM_FIXED || bytes == 0) return nullptr;
  std::unique_ptr<char[]> data = CurrentBlockMemory().Allocate(bytes);
  if (!data) return nullptr;
  // If this allocation fails, `data` still owns the bytes and frees them on return.
  auto* block = new (std::nothrow) GlobalBlock{std::move(data), bytes};
  return block;
}

void* GlobalLock(HGLOBAL mem) { return mem ? mem->bytes.get() : nullptr; }

BOOL GlobalUnlock(HGLOBAL mem) { return mem ? TRUE : FALSE; }

HGLOBAL GlobalFree(HGLOBAL mem) {
  delete mem;
  return nullptr;
}

char* lstrcpy(char* dst, const char* src) { return std::strcpy(dst, src); }

BOOL OpenClipboard(HWND) {
  PlatformState& state = AfxPlatformState();
  if (state.clipboardOpen) return FALSE;
  state.clipboardOpen = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!AfxPlatformState().clipboardOpen) return FALSE;
  QApplication::clipboard()->clear(QClipboard::Clipboard);
  PublishedBlock().reset();
  return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
  if (!AfxPlatformState().clipboardOpen || format != CF_TEXT || mem == nullptr) return nullptr;
  const char* bytes = mem->bytes.get();
  // Bounded by the block's size, as the text may lack a zero byte: "abc" and a zero in 16 bytes
  // gives 3, 16 nonzero bytes give 16.
  const std::size_t length = strnlen(bytes, mem->size);
  QApplication::clipboard()->setText(Cp932ToQString(std::string_view(bytes, length)), QClipboard::Clipboard);
  // Frees the block published before, so its handle is dead from here even without EmptyClipboard.
  PublishedBlock().reset(mem);
  return mem;
}

BOOL CloseClipboard() {
  PlatformState& state = AfxPlatformState();
  if (!state.clipboardOpen) return FALSE;
  state.clipboardOpen = false;
  return TRUE;
}
