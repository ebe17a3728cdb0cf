// Static message maps: each class that handles messages declares a table of
// entries binding a message (and for WM_COMMAND a notification code and a
// control id) to a member function. Tables chain to the base class's table.
#pragma once

#include "platform/base/runtime_class.h"
#include "platform/base/winmsg.h"

class CCmdTarget;
class CWnd;
class CScrollBar;
class CPoint;

using AFX_PMSG = void (CCmdTarget::*)();

// How the stored member function is to be called.
enum AfxSig : int {
  AfxSig_end = 0,
  AfxSig_vv,    // void ()             commands and notifications, WM_PAINT
  AfxSig_vwl,   // void (UINT, LPARAM)  WM_SYSCOMMAND
  AfxSig_hv,    // HCURSOR ()           WM_QUERYDRAGICON
  AfxSig_vwwS,  // void (UINT, UINT, CScrollBar*)  WM_HSCROLL
  AfxSig_vt,    // void (UINT_PTR)      WM_TIMER
  AfxSig_vwp,   // void (UINT, CPoint)  mouse button and motion messages
  AfxSig_vwww,  // void (UINT, UINT, UINT)  WM_KEYDOWN
  AfxSig_vWp,   // void (CWnd*, CPoint)  WM_CONTEXTMENU
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;  // WM_COMMAND: notification code
  UINT nID;    // WM_COMMAND: control or command id
  AfxSig nSig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                       \
 public:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, AfxSig_end, nullptr }                                                              \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// A map entry keeps every handler as AFX_PMSG; the dispatcher casts it back
// to the exact type its signature code names, which the language allows.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class Handler>
AFX_PMSG AfxToMsgPtr(Handler fn) {
  return reinterpret_cast<AFX_PMSG>(fn);
}
template <class Handler>
Handler AfxFromMsgPtr(AFX_PMSG fn) {
  return reinterpret_cast<Handler>(fn);
}
#pragma GCC diagnostic pop

#define AFX_MSG_PTR(type, fn) AfxToMsgPtr<type>(static_cast<type>(fn))

#define ON_COMMAND(id, memberFxn)      \
  {WM_COMMAND, 0, UINT(id), AfxSig_vv, \
   AFX_MSG_PTR(void(CCmdTarget::*)(), static_cast<void (ThisClass::*)()>(memberFxn))},
#define ON_CONTROL(code, id, memberFxn)         \
  {WM_COMMAND, UINT(code), UINT(id), AfxSig_vv, \
   AFX_MSG_PTR(void(CCmdTarget::*)(), static_cast<void (ThisClass::*)()>(memberFxn))},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

#define ON_WM_PAINT()         \
  {WM_PAINT, 0, 0, AfxSig_vv, \
   AFX_MSG_PTR(void(CCmdTarget::*)(), static_cast<void (ThisClass::*)()>(&ThisClass::OnPaint))},
#define ON_WM_SYSCOMMAND()                        \
  {WM_SYSCOMMAND, 0, 0, AfxSig_vwl,               \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, LPARAM), \
               static_cast<void (ThisClass::*)(UINT, LPARAM)>(&ThisClass::OnSysCommand))},
#define ON_WM_QUERYDRAGICON()         \
  {WM_QUERYDRAGICON, 0, 0, AfxSig_hv, \
   AFX_MSG_PTR(HCURSOR(CCmdTarget::*)(), static_cast<HCURSOR (ThisClass::*)()>(&ThisClass::OnQueryDragIcon))},
#define ON_WM_HSCROLL()                                      \
  {WM_HSCROLL, 0, 0, AfxSig_vwwS,                            \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, UINT, CScrollBar*), \
               static_cast<void (ThisClass::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnHScroll))},
#define ON_WM_TIMER()         \
  {WM_TIMER, 0, 0, AfxSig_vt, \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT_PTR), static_cast<void (ThisClass::*)(UINT_PTR)>(&ThisClass::OnTimer))},
#define ON_WM_LBUTTONUP()                         \
  {WM_LBUTTONUP, 0, 0, AfxSig_vwp,                \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, CPoint), \
               static_cast<void (ThisClass::*)(UINT, CPoint)>(&ThisClass::OnLButtonUp))},
#define ON_WM_MOUSEMOVE()                         \
  {WM_MOUSEMOVE, 0, 0, AfxSig_vwp,                \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, CPoint), \
               static_cast<void (ThisClass::*)(UINT, CPoint)>(&ThisClass::OnMouseMove))},
#define ON_WM_KEYDOWN()                               \
  {WM_KEYDOWN, 0, 0, AfxSig_vwww,                     \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, UINT, UINT), \
               static_cast<void (ThisClass::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyDown))},
// A button pressed over a child control: LOWORD(event) the mouse message,
// HIWORD(event) the control's id; lParam the point in the dialog's client
// coordinates.
#define ON_WM_PARENTNOTIFY()                      \
  {WM_PARENTNOTIFY, 0, 0, AfxSig_vwl,             \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, LPARAM), \
               static_cast<void (ThisClass::*)(UINT, LPARAM)>(&ThisClass::OnParentNotify))},
// The window the user asked a menu for (a control or the dialog) and where,
// in screen coordinates; (-1, -1) when it was asked from the keyboard.
#define ON_WM_CONTEXTMENU()                        \
  {WM_CONTEXTMENU, 0, 0, AfxSig_vWp,               \
   AFX_MSG_PTR(void(CCmdTarget::*)(CWnd*, CPoint), \
               static_cast<void (ThisClass::*)(CWnd*, CPoint)>(&ThisClass::OnContextMenu))},
#define ON_WM_RBUTTONUP()                         \
  {WM_RBUTTONUP, 0, 0, AfxSig_vwp,                \
   AFX_MSG_PTR(void(CCmdTarget::*)(UINT, CPoint), \
               static_cast<void (ThisClass::*)(UINT, CPoint)>(&ThisClass::OnRButtonUp))},

// Root of every object that receives messages.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  static const CRuntimeClass classCCmdTarget;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Finds the first entry for the message in this object's map chain and
  // calls it. Returns false when no class in the chain handles it.
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// Where commands go that no window handles: the application object, once it
// exists.
CCmdTarget* AfxCommandFallback();
void AfxSetCommandFallback(CCmdTarget* target);
