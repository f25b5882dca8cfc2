/*
 * Each probe hooks the thread's sent messages and links itself in front of the previous one, so
 * nested probes form a stack. The hook procedure, having no object of its own, finds them through
 * that shared chain.
 */
#include "DragListProbe.h"
#include <commctrl.h>

namespace
{
    CDragListProbe* g_pProbe = NULL;   // the innermost probe under way

    UINT DragListMessage()
    {
        static const UINT uMessage = ::RegisterWindowMessage(DRAGLISTMSGSTRING);
        return uMessage;
    }
}

CDragListProbe::CDragListProbe(HWND hList) : m_hList(hList), m_hHook(NULL), m_bAsked(FALSE), m_pOuter(g_pProbe)
{
    // Without the message number the probe stays unhooked and unlinked, and its answer stays
    // FALSE.
    if (DragListMessage() == 0)
        return;
    m_hHook = ::SetWindowsHookEx(WH_CALLWNDPROC, &WatchProc, NULL, ::GetCurrentThreadId());
    g_pProbe = this;
}

CDragListProbe::~CDragListProbe()
{
    if (m_hHook != NULL)
        ::UnhookWindowsHookEx(m_hHook);
    // A probe that never linked itself leaves the chain alone.
    if (g_pProbe == this)
        g_pProbe = m_pOuter;
}

LRESULT CALLBACK CDragListProbe::WatchProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pMsg != NULL && pMsg->message == DragListMessage() && pMsg->lParam != 0)
    {
        const DRAGLISTINFO* pInfo = reinterpret_cast<const DRAGLISTINFO*>(pMsg->lParam);
        // Outer probes are marked too, since a nested one may watch another list.
        for (CDragListProbe* pProbe = g_pProbe; pProbe != NULL; pProbe = pProbe->m_pOuter)
        {
            if (pInfo->hWnd == pProbe->m_hList && pInfo->uNotification == DL_BEGINDRAG)
                pProbe->m_bAsked = TRUE;
        }
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}
