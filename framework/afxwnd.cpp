#include "afxwnd.h"
#include "afxgdi.h"
#include "afximpl.h"

namespace
{
    // The windows attached on one thread: the CWnd object of each, the procedure the window
    // had before it was subclassed and the character set of that procedure. An entry outlives
    // its object when another procedure was put on top of ours: messages then still come
    // through AfxWndProc and must reach the old procedure. Kept in-process and per thread (a
    // window's messages are always handled on the thread that made it): a window property
    // would cost a round trip to the window manager on every message.
    struct AFX_WNDMAP_ENTRY
    {
        HWND hWnd;
        CWnd* pWnd;          // NULL once the object has let go
        WNDPROC pfnSuper;    // NULL until subclassed
        BOOL bUnicode;       // pfnSuper takes wide text
    };

    class CWndMap
    {
    public:
        AFX_WNDMAP_ENTRY* Lookup(HWND hWnd)
        {
            const int nIndex = Find(hWnd);
            return nIndex < m_entries.GetSize() && m_entries[nIndex].hWnd == hWnd ? &m_entries[nIndex] : NULL;
        }
        AFX_WNDMAP_ENTRY* Add(HWND hWnd)
        {
            const int nIndex = Find(hWnd);
            m_entries.InsertAt(nIndex, AFX_WNDMAP_ENTRY{ hWnd, NULL, NULL, FALSE });
            return &m_entries[nIndex];
        }
        void Remove(HWND hWnd)
        {
            const int nIndex = Find(hWnd);
            if (nIndex < m_entries.GetSize() && m_entries[nIndex].hWnd == hWnd)
                m_entries.RemoveAt(nIndex);
        }

    private:
        CPlainArray<AFX_WNDMAP_ENTRY> m_entries;   // sorted by handle

        // The first entry whose handle is not below hWnd.
        int Find(HWND hWnd) const
        {
            int nLow = 0;
            int nHigh = m_entries.GetSize();
            while (nLow < nHigh)
            {
                const int nMid = (nLow + nHigh) / 2;
                if (m_entries[nMid].hWnd < hWnd)
                    nLow = nMid + 1;
                else
                    nHigh = nMid;
            }
            return nLow;
        }
    };

    const DWORD g_dwTlsWndMap = ::TlsAlloc();

    // Read on every message: it leaves the thread's last error as it was (TlsGetValue clears it
    // when it succeeds), so callers see what the window's own procedure reported.
    CWndMap& AfxGetWndMap()
    {
        const DWORD dwLastError = ::GetLastError();
        CWndMap* pMap = static_cast<CWndMap*>(::TlsGetValue(g_dwTlsWndMap));
        if (pMap == NULL)
        {
            pMap = new CWndMap;
            ::TlsSetValue(g_dwTlsWndMap, pMap);
        }
        ::SetLastError(dwLastError);
        return *pMap;
    }

    // The entry's object let go and its procedure is no longer subclassed: nothing to keep.
    void ForgetIfUnused(HWND hWnd)
    {
        CWndMap& map = AfxGetWndMap();
        const AFX_WNDMAP_ENTRY* pEntry = map.Lookup(hWnd);
        if (pEntry != NULL && pEntry->pWnd == NULL && pEntry->pfnSuper == NULL)
            map.Remove(hWnd);
    }

    // Window procedures are called, set and read in the window's own character set: through
    // the other one the system converts every text message, losing what the ANSI code page
    // cannot hold, and reading the procedure back gives a conversion handle instead of it.
    LRESULT CallProc(BOOL bUnicode, WNDPROC pfn, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return bUnicode ? ::CallWindowProcW(pfn, hWnd, nMsg, wParam, lParam)
                        : ::CallWindowProcA(pfn, hWnd, nMsg, wParam, lParam);
    }

    LRESULT DefProc(BOOL bUnicode, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return bUnicode ? ::DefWindowProcW(hWnd, nMsg, wParam, lParam)
                        : ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    WNDPROC GetProc(BOOL bUnicode, HWND hWnd)
    {
        return reinterpret_cast<WNDPROC>(bUnicode ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                                                  : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    }

    WNDPROC SetProc(BOOL bUnicode, HWND hWnd, WNDPROC pfn)
    {
        const LONG_PTR lNew = reinterpret_cast<LONG_PTR>(pfn);
        return reinterpret_cast<WNDPROC>(bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, lNew)
                                                  : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, lNew));
    }

    // The message being handled on this (the only GUI) thread, and how deeply dispatches nest.
    MSG g_msgCurrent;
    int g_nDispatchDepth = 0;

    CTempObjectMap<CWnd, HWND> g_tempWnds([](CWnd* pWnd, HWND hWnd) { pWnd->m_hWnd = hWnd; });
}

// ---------------------------------------------------------------------------------------------
// CCmdTarget

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY _messageEntries[] = { { 0, 0, 0, 0, NULL } };
    static const AFX_MSGMAP messageMap = { NULL, &_messageEntries[0] };
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nMessage != 0; ++pEntry)
        {
            if (pEntry->nMessage != nMessage)
                continue;
            if (nMessage != WM_COMMAND && nMessage != WM_NOTIFY && nMessage != AFX_WM_REFLECTED_NOTIFY)
                return pEntry;
            if (pEntry->nCode == nCode && pEntry->nID <= nID && nID <= pEntry->nLastID)
                return pEntry;
        }
    }
    return NULL;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode)
{
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (pEntry == NULL)
        return FALSE;
    pEntry->pfn(this, MAKEWPARAM(nID, nCode), 0);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Save the outer message, so that Default() in the outer handler still hands on its own
    // message after a nested SendMessage has been handled.
    const MSG msgSaved = g_msgCurrent;
    g_msgCurrent.hwnd = hWnd;
    g_msgCurrent.message = nMsg;
    g_msgCurrent.wParam = wParam;
    g_msgCurrent.lParam = lParam;
    ++g_nDispatchDepth;

    LRESULT lResult = 0;
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (CException* e)   // NOLINT(misc-throw-by-value-catch-by-reference): thrown by pointer, ended by Delete()
    {
        // No exception may cross a window procedure; the program reports nothing.
        e->Delete();
        if (nMsg == WM_PAINT)
            ::ValidateRect(hWnd, NULL);
    }
    catch (...)
    {
        if (nMsg == WM_PAINT)
            ::ValidateRect(hWnd, NULL);
    }

    // What the handler or the window's procedure left as the last error is the caller's;
    // the bookkeeping below must not change it.
    const DWORD dwLastError = ::GetLastError();
    if (nMsg == WM_NCDESTROY && pWnd->m_hWnd == hWnd)
    {
        // The window's last message: give it its previous procedure back and let go of it.
        pWnd->UnsubclassWindow();
        AfxGetWndMap().Remove(hWnd);
        pWnd->PostNcDestroy();
    }

    g_msgCurrent = msgSaved;
    if (--g_nDispatchDepth == 0)
    {
        CWnd::DeleteTempMap();
        AfxDeleteTempGdiObjects();
    }
    ::SetLastError(dwLastError);
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const AFX_WNDMAP_ENTRY* pEntry = AfxGetWndMap().Lookup(hWnd);
    if (pEntry != NULL && pEntry->pWnd != NULL)
        return AfxCallWndProc(pEntry->pWnd, hWnd, nMsg, wParam, lParam);

    // No object any more, but a later subclass still calls us: hand on to the old procedure.
    if (pEntry == NULL || pEntry->pfnSuper == NULL)
        return DefProc(::IsWindowUnicode(hWnd), hWnd, nMsg, wParam, lParam);
    const WNDPROC pfnSuper = pEntry->pfnSuper;
    const BOOL bUnicode = pEntry->bUnicode;
    if (nMsg == WM_NCDESTROY)
        AfxGetWndMap().Remove(hWnd);
    return CallProc(bUnicode, pfnSuper, hWnd, nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// CWnd

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd()
    : m_hWnd(NULL), m_pfnSuper(NULL), m_bUnicode(FALSE)
{
}

CWnd::~CWnd()
{
    if (m_hWnd != NULL)
    {
        // The object goes first: its window must not send it another message.
        HWND hWnd = m_hWnd;
        if (m_pfnSuper != NULL)
            UnsubclassWindow();
        else
            Detach();
        ::DestroyWindow(hWnd);
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    const AFX_WNDMAP_ENTRY* pEntry = AfxGetWndMap().Lookup(hWnd);
    return pEntry != NULL ? pEntry->pWnd : NULL;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    CWnd* pWnd = FromHandlePermanent(hWnd);
    return pWnd != NULL ? pWnd : g_tempWnds.FromHandle(hWnd);
}

void PASCAL CWnd::DeleteTempMap()
{
    g_tempWnds.DeleteAll();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    ASSERT(m_hWnd == NULL);
    if (hWndNew == NULL || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew) != NULL)
        return FALSE;
    CWndMap& map = AfxGetWndMap();
    AFX_WNDMAP_ENTRY* pEntry = map.Lookup(hWndNew);
    if (pEntry == NULL)
        pEntry = map.Add(hWndNew);
    pEntry->pWnd = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL)
    {
        AFX_WNDMAP_ENTRY* pEntry = AfxGetWndMap().Lookup(hWnd);
        if (pEntry != NULL)
            pEntry->pWnd = NULL;
        ForgetIfUnused(hWnd);
    }
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    AFX_WNDMAP_ENTRY* pEntry = AfxGetWndMap().Lookup(hWnd);
    ASSERT(pEntry != NULL);
    if (pEntry->pfnSuper != NULL)
    {
        // Our procedure is still in the window's chain, under a subclass put on top before the
        // last object let go: it takes the messages there again, for this object, and hands them
        // on to the procedure it kept. Put on top as well, it would call itself round the chain.
        m_pfnSuper = pEntry->pfnSuper;
        m_bUnicode = pEntry->bUnicode;
        return TRUE;
    }
    // A Unicode window stays one: our procedure goes in as a wide one, and the old one is
    // called with the same character set.
    const BOOL bUnicode = ::IsWindowUnicode(hWnd);
    WNDPROC pfnOld = SetProc(bUnicode, hWnd, &AfxWndProc);
    if (pfnOld == NULL)
    {
        Detach();
        return FALSE;
    }
    ASSERT(pfnOld != &AfxWndProc);
    m_pfnSuper = pfnOld;
    m_bUnicode = bUnicode;
    pEntry = AfxGetWndMap().Lookup(hWnd);
    ASSERT(pEntry != NULL);
    pEntry->pfnSuper = pfnOld;
    pEntry->bUnicode = bUnicode;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    ASSERT(pParent != NULL && pParent->m_hWnd != NULL);
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    ASSERT(m_hWnd != NULL);
    if (m_pfnSuper != NULL)
    {
        // Only put the old procedure back if nobody subclassed the window after us; otherwise
        // AfxWndProc keeps handing messages on to it.
        if (GetProc(m_bUnicode, m_hWnd) == &AfxWndProc)
        {
            SetProc(m_bUnicode, m_hWnd, m_pfnSuper);
            AFX_WNDMAP_ENTRY* pEntry = AfxGetWndMap().Lookup(m_hWnd);
            if (pEntry != NULL)
                pEntry->pfnSuper = NULL;
        }
        m_pfnSuper = NULL;
    }
    return Detach();
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    return &g_msgCurrent;
}

LRESULT CWnd::Default()
{
    ASSERT(g_nDispatchDepth > 0 && g_msgCurrent.hwnd == m_hWnd);
    return DefWindowProc(g_msgCurrent.message, g_msgCurrent.wParam, g_msgCurrent.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, pResult);
    if (message == AFX_WM_REFLECTED_NOTIFY)
        return FALSE;
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message, 0, 0);
    if (pEntry == NULL)
        return FALSE;
    *pResult = pEntry->pfn(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR == NULL)
        return FALSE;
    *pResult = 0;
    // Message reflection: the control's own object has the first say.
    CWnd* pChild = FromHandlePermanent(pNMHDR->hwndFrom);
    if (pChild != NULL && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_NOTIFY, pNMHDR->code, static_cast<UINT>(pNMHDR->idFrom));
    if (pEntry == NULL)
        return FALSE;
    pEntry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
        return FALSE;
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(AFX_WM_REFLECTED_NOTIFY, pNMHDR->code, 0);
    return pEntry != NULL && pEntry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam) != FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != NULL)
        return CallProc(m_bUnicode, m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefProc(::IsWindowUnicode(m_hWnd), m_hWnd, message, wParam, lParam);
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/)
{
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                        void (CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    ASSERT(::IsWindow(m_hWnd));
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::KillTimer(m_hWnd, nIDEvent);
}

CWnd* CWnd::SetCapture()
{
    ASSERT(::IsWindow(m_hWnd));
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ASSERT(::IsWindow(m_hWnd));
    ::GetClientRect(m_hWnd, lpRect);
}

CDC* CWnd::GetDC()
{
    ASSERT(::IsWindow(m_hWnd));
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ASSERT(::IsWindow(m_hWnd));
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::UpdateWindow()
{
    ASSERT(::IsWindow(m_hWnd));
    ::UpdateWindow(m_hWnd);
}

CWnd* CWnd::GetParent() const
{
    ASSERT(::IsWindow(m_hWnd));
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    ASSERT(::IsWindow(m_hWnd));
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::GetDlgCtrlID(m_hWnd);
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ASSERT(::IsWindow(m_hWnd));
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    ASSERT(::IsWindow(m_hWnd));
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    ASSERT(::IsWindow(m_hWnd));
    const int nLength = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBufferSetLength(nLength), nLength + 1);
    rString.ReleaseBuffer();
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::OnPaint() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
