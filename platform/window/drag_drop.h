// Drag and drop between programs: a window that accepts drops, the data a
// drag carries, and starting a drag of one's own. Formats are clipboard
// formats: CF_TEXT (code page 932) and those registered by name, such as
// "application/x-color" (four 16-bit channels, red, green, blue, alpha, in
// the machine's byte order), as toolkits exchange colors.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/wintypes.h"

class CWnd;
class QMimeData;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;

// The id of a format named by its MIME type; the same name gives the same id.
UINT RegisterClipboardFormat(const char* name);

// What a drag over a window carries.
class COleDataObject {
 public:
  explicit COleDataObject(const QMimeData* data) : m_data(data) {}
  BOOL IsDataAvailable(UINT format) const;
  // The format's bytes as they came; CF_TEXT as code page 932 text without
  // a final zero, from "text/plain" in any charset the toolkit knows.
  BOOL GetData(UINT format, std::string* bytes) const;

 private:
  const QMimeData* m_data;
};

// A window that takes drops: each handler says whether, and how, it would
// take what is dragged over it. A window answering DROPEFFECT_NONE refuses
// the drag (the pointer says so) and never sees the drop.
class COleDropTarget {
 public:
  virtual ~COleDropTarget();
  BOOL Register(CWnd* wnd);
  virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) = 0;
  virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) = 0;
};

// A drag this program starts, with what it carries.
class COleDataSource {
 public:
  void CacheData(UINT format, std::string bytes);
  // Runs the drag until the user drops or cancels it; the effect the
  // target took.
  DROPEFFECT DoDragDrop(DROPEFFECT okEffects = DROPEFFECT_COPY);

 private:
  std::vector<std::pair<UINT, std::string>> m_data;
};

// Called while a left button press on `wnd` is handled: whether it is the
// start of a drag. An owner-drawn static reports a press to its dialog
// (WM_PARENTNOTIFY) once the pointer, the button held, has moved the
// desktop's drag distance, so the answer is known without waiting: TRUE
// there, FALSE for any other press. The point is not used.
BOOL DragDetect(HWND wnd, POINT screenPoint);
