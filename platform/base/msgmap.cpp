/*
 * Delivers a window message to the member function its class declared for it. OnWndMsg starts from
 * the virtual GetMessageMap, so the search begins at the object's most derived class and moves
 * towards CCmdTarget, whose map ends the chain. The entry found carries a signature code that
 * decides how wParam and lParam are unpacked for the handler. Separately, one global pointer holds
 * the target for commands that no window handles.
 */
#include "platform/base/msgmap.h"

#include <cstdint>

#include "platform/base/wintypes.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", nullptr};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &classCCmdTarget; }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first match wins, so a derived class's entry hides its base's. Only WM_COMMAND also compares
// code and id: a click on button 5 arrives as wParam 5, code 0.
static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // Tables carry no length; the AfxSig_end entry is what stops this loop.
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (e->nMessage != message) continue;
      if (message == WM_COMMAND && (e->nCode != code || e->nID != id)) continue;
      return e;
    }
  }
  return nullptr;
}

// When nothing matches, *result stays untouched. Handlers that return void report 0, and result
// may be null.
bool CCmdTarget::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
  UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
  const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, code, id);
  if (e == nullptr) return false;
  LRESULT r = 0;
  // Each case must cast back to the exact type the map macro stored, since calling through another
  // type is undefined.
  switch (e->nSig) {
    case AfxSig_vv: (this->*e->pfn)(); break;
    case AfxSig_vwl: (this->*AfxFromMsgPtr<void (CCmdTarget::*)(UINT, LPARAM)>(e->pfn))(UINT(wParam), lParam); break;
    case AfxSig_hv: r = reinterpret_cast<LRESULT>((this->*AfxFromMsgPtr<HCURSOR (CCmdTarget::*)()>(e->pfn))()); break;
    case AfxSig_vwwS:
      (this->*AfxFromMsgPtr<void (CCmdTarget::*)(UINT, UINT, CScrollBar*)>(e->pfn))(
          LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(lParam));
      break;
    case AfxSig_vt: (this->*AfxFromMsgPtr<void (CCmdTarget::*)(UINT_PTR)>(e->pfn))(UINT_PTR(wParam)); break;
    // Coordinates are signed 16-bit halves: 0xFFFF becomes -1, not 65535, so points left of or
    // above the origin survive.
    case AfxSig_vwp:
      (this->*AfxFromMsgPtr<void (CCmdTarget::*)(UINT, CPoint)>(e->pfn))(
          UINT(wParam), CPoint(int(std::int16_t(LOWORD(lParam))), int(std::int16_t(HIWORD(lParam)))));
      break;
    case AfxSig_vwww:
      // Key, repeat count (bits 0-15 of lParam), the rest of lParam.
      (this->*AfxFromMsgPtr<void (CCmdTarget::*)(UINT, UINT, UINT)>(e->pfn))(UINT(wParam), UINT(LOWORD(lParam)),
                                                                             UINT(HIWORD(lParam)));
      break;
    case AfxSig_vWp:
      (this->*AfxFromMsgPtr<void (CCmdTarget::*)(CWnd*, CPoint)>(e->pfn))(
          reinterpret_cast<CWnd*>(wParam), CPoint(int(std::int16_t(LOWORD(lParam))), int(std::int16_t(HIWORD(lParam)))));
      break;
    case AfxSig_end: return false;
  }
  if (result) *result = r;
  return true;
}

namespace {
CCmdTarget* g_commandFallback = nullptr;
}  // namespace

CCmdTarget* AfxCommandFallback() { return g_commandFallback; }

// The target is not owned; null clears it, as the application object's destructor does.
void AfxSetCommandFallback(CCmdTarget* target) { g_commandFallback = target; }
