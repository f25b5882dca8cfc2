#include "TopLevelWatch.h"

CTopLevelWatch::CTopLevelWatch(CWnd& list)
    : m_list(list), m_hTopLevel(NULL)
{
}

void CTopLevelWatch::Start()
{
    Stop();
    const HWND hTopLevel = ::GetAncestor(m_list.m_hWnd, GA_ROOT);
    if (hTopLevel == NULL || hTopLevel == m_list.m_hWnd)
        return;
    // One subclass per watch: the object is its id, so that two lists of one dialog never share.
    if (::SetWindowSubclass(hTopLevel, &WatchProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this)))
        m_hTopLevel = hTopLevel;
}

void CTopLevelWatch::Stop()
{
    if (m_hTopLevel == NULL)
        return;
    ::RemoveWindowSubclass(m_hTopLevel, &WatchProc, reinterpret_cast<UINT_PTR>(this));
    m_hTopLevel = NULL;
}

LRESULT CALLBACK CTopLevelWatch::WatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*uIdSubclass*/, DWORD_PTR dwRefData)
{
    CTopLevelWatch* pThis = reinterpret_cast<CTopLevelWatch*>(dwRefData);
    if (message == WM_NCDESTROY)
        pThis->Stop();
    const LRESULT lResult = ::DefSubclassProc(hWnd, message, wParam, lParam);
    // Minimised or hidden, by a program or by the user: the window is moved or sized either way.
    if (message == WM_WINDOWPOSCHANGED && (::IsIconic(hWnd) || !::IsWindowVisible(hWnd)))
    {
        const HWND hList = pThis->m_list.m_hWnd;
        if (hList != NULL && ::GetCapture() == hList)
            ::SendMessage(hList, WM_CANCELMODE, 0, 0);
    }
    return lResult;
}
