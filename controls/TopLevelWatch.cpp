#include "TopLevelWatch.h"
#include <new>

namespace
{
    // A top-level window whose procedure the watch has taken over.
    struct CWatched
    {
        HWND hWnd;
        WNDPROC pfnNext;          // the procedure it had before
        BOOL bUnicode;            // taken over through the wide functions
        CTopLevelWatch* pWatch;   // NULL: no drag watches it; the procedure passes messages on
        CWatched* pNext;
    };

    // A window is taken over once and stays in the list until its procedure is given back or
    // the window is destroyed. One GUI thread: no lock.
    CWatched* g_pWatched = NULL;

    CWatched* Find(HWND hWnd)
    {
        for (CWatched* pWatched = g_pWatched; pWatched != NULL; pWatched = pWatched->pNext)
        {
            if (pWatched->hWnd == hWnd)
                return pWatched;
        }
        return NULL;
    }

    void Forget(const CWatched* pGone)
    {
        for (CWatched** ppWatched = &g_pWatched; *ppWatched != NULL; ppWatched = &(*ppWatched)->pNext)
        {
            if (*ppWatched == pGone)
            {
                *ppWatched = pGone->pNext;
                delete pGone;
                return;
            }
        }
    }

    WNDPROC CurrentProc(HWND hWnd, BOOL bUnicode)
    {
        return reinterpret_cast<WNDPROC>(bUnicode ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                                                  : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    }

    WNDPROC SetProc(HWND hWnd, BOOL bUnicode, WNDPROC pfn)
    {
        const LONG_PTR lNew = reinterpret_cast<LONG_PTR>(pfn);
        return reinterpret_cast<WNDPROC>(bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, lNew)
                                                  : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, lNew));
    }
}

CTopLevelWatch::CTopLevelWatch(CWnd& list)
    : m_list(list), m_hTopLevel(NULL)
{
}

void CTopLevelWatch::Start()
{
    Stop();
    const HWND hTopLevel = ::GetAncestor(m_list.m_hWnd, GA_ROOT);
    if (hTopLevel == NULL || hTopLevel == m_list.m_hWnd ||
        ::GetWindowThreadProcessId(hTopLevel, NULL) != ::GetCurrentThreadId())
        return;
    CWatched* pWatched = Find(hTopLevel);
    if (pWatched == NULL)
    {
        // The procedure is replaced through the functions of the window's own character set, so
        // that its messages reach it unconverted.
        pWatched = new (std::nothrow) CWatched();
        if (pWatched == NULL)
            return;
        const BOOL bUnicode = ::IsWindowUnicode(hTopLevel);
        const WNDPROC pfnNext = SetProc(hTopLevel, bUnicode, &WatchProc);
        if (pfnNext == NULL)
        {
            delete pWatched;
            return;
        }
        pWatched->hWnd = hTopLevel;
        pWatched->pfnNext = pfnNext;
        pWatched->bUnicode = bUnicode;
        pWatched->pWatch = NULL;
        pWatched->pNext = g_pWatched;
        g_pWatched = pWatched;
    }
    else if (pWatched->pWatch != NULL)
    {
        // Another list's drag watches it already.
        return;
    }
    pWatched->pWatch = this;
    m_hTopLevel = hTopLevel;
}

void CTopLevelWatch::Stop()
{
    CWatched* pWatched = m_hTopLevel != NULL ? Find(m_hTopLevel) : NULL;
    m_hTopLevel = NULL;
    if (pWatched == NULL || pWatched->pWatch != this)
        return;
    pWatched->pWatch = NULL;
    // Given back only from the top of the chain: a procedure set over it since then calls it.
    if (CurrentProc(pWatched->hWnd, pWatched->bUnicode) == &WatchProc)
    {
        SetProc(pWatched->hWnd, pWatched->bUnicode, pWatched->pfnNext);
        Forget(pWatched);
    }
}

LRESULT CALLBACK CTopLevelWatch::WatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWatched* pWatched = Find(hWnd);
    if (pWatched == NULL)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    const WNDPROC pfnNext = pWatched->pfnNext;
    const BOOL bUnicode = pWatched->bUnicode;
    const LRESULT lResult = bUnicode ? ::CallWindowProcW(pfnNext, hWnd, message, wParam, lParam)
                                     : ::CallWindowProcA(pfnNext, hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        // The window has ended: its entry with it, and the watch of a drag still under way.
        pWatched = Find(hWnd);
        if (pWatched != NULL && pWatched->pWatch != NULL)
            pWatched->pWatch->WindowGone();
        Forget(pWatched);
        return lResult;
    }
    // Minimised or hidden, by a program or by the user: the window is moved or sized either way.
    // The entry is looked up again: the message may have ended the drag or its watch.
    if (message == WM_WINDOWPOSCHANGED && (::IsIconic(hWnd) || !::IsWindowVisible(hWnd)))
    {
        pWatched = Find(hWnd);
        const HWND hList = pWatched != NULL && pWatched->pWatch != NULL ? pWatched->pWatch->m_list.m_hWnd : NULL;
        if (hList != NULL && ::GetCapture() == hList)
            ::SendMessage(hList, WM_CANCELMODE, 0, 0);
    }
    return lResult;
}
