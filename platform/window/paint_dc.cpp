/*
 * Ties a window's DC to the lifetime of one object.
 */
#include "platform/window/paint_dc.h"

#include "platform/window/wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_wnd(wnd) { m_hDC = ::GetDC(wnd); }

CPaintDC::~CPaintDC() { ::ReleaseDC(m_wnd, m_hDC); }
