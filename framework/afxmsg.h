// Message maps: static tables that bind a window message (and, for WM_COMMAND and WM_NOTIFY, a
// notification code and an id) to a member handler. Each entry's handler is reached through a small thunk
// that unpacks wParam and lParam; the thunk is instantiated with the handler itself, so a handler
// of the wrong signature does not compile.
#pragma once
#include "afxdefs.h"
#include "afxgeom.h"
#include <type_traits>

// Signed client coordinates from a mouse message's lParam.
#define AFX_GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define AFX_GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

class CCmdTarget;

typedef LRESULT (*AFX_PMSG)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;   // window message (or AFX_WM_REFLECTED_NOTIFY); 0 ends the table
    UINT nCode;      // WM_COMMAND, WM_NOTIFY: notification code (0 for commands and button clicks)
    UINT nID;        // WM_COMMAND, WM_NOTIFY: first id of the range
    UINT nLastID;    // WM_COMMAND, WM_NOTIFY: last id of the range
    AFX_PMSG pfn;    // thunk that calls the handler
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();   // NULL for the root map
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, NULL } }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; \
    }

// Thunks, one per handler signature. T is the class whose map holds the entry; pfn may be a
// member of T or of one of its bases.
namespace AfxSig
{
    template <class T, auto pfn, class Sig>
    constexpr void Check()
    {
        static_assert(std::is_convertible_v<decltype(pfn), Sig>,
                      "message handler has the wrong signature for this map entry");
    }

    // void (): WM_PAINT, WM_DESTROY, commands and control notifications
    template <class T, auto pfn>
    LRESULT v_v(CCmdTarget* p, WPARAM, LPARAM)
    {
        Check<T, pfn, void (T::*)()>();
        (static_cast<T*>(p)->*pfn)();
        return 0;
    }

    // void (UINT nFlags, CPoint point): mouse messages
    template <class T, auto pfn>
    LRESULT v_u_pt(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, void (T::*)(UINT, CPoint)>();
        (static_cast<T*>(p)->*pfn)(static_cast<UINT>(wParam),
                                   CPoint(AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam)));
        return 0;
    }

    // void (UINT_PTR nIDEvent): WM_TIMER
    template <class T, auto pfn>
    LRESULT v_uptr(CCmdTarget* p, WPARAM wParam, LPARAM)
    {
        Check<T, pfn, void (T::*)(UINT_PTR)>();
        (static_cast<T*>(p)->*pfn)(static_cast<UINT_PTR>(wParam));
        return 0;
    }

    // void (UINT nID, LPARAM lParam): WM_SYSCOMMAND
    template <class T, auto pfn>
    LRESULT v_u_l(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, void (T::*)(UINT, LPARAM)>();
        (static_cast<T*>(p)->*pfn)(static_cast<UINT>(wParam), lParam);
        return 0;
    }

    // void (UINT nChar, UINT nRepCnt, UINT nFlags): WM_KEYDOWN
    template <class T, auto pfn>
    LRESULT v_u_u_u(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, void (T::*)(UINT, UINT, UINT)>();
        (static_cast<T*>(p)->*pfn)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }

    // void (CWnd* pWnd): WM_CAPTURECHANGED (lParam: the window gaining the capture),
    // WM_KILLFOCUS (wParam: the window gaining the focus)
    template <class T, auto pfn, bool bFromLParam>
    LRESULT v_wnd(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        typedef decltype(T::FromHandle(NULL)) PWND;
        Check<T, pfn, void (T::*)(PWND)>();
        HWND hWnd = reinterpret_cast<HWND>(bFromLParam ? lParam : static_cast<LPARAM>(wParam));
        (static_cast<T*>(p)->*pfn)(T::FromHandle(hWnd));
        return 0;
    }

    // UINT (): WM_GETDLGCODE
    template <class T, auto pfn>
    LRESULT u_v(CCmdTarget* p, WPARAM, LPARAM)
    {
        Check<T, pfn, UINT (T::*)()>();
        return static_cast<LRESULT>((static_cast<T*>(p)->*pfn)());
    }

    // HCURSOR (): WM_QUERYDRAGICON
    template <class T, auto pfn>
    LRESULT h_v(CCmdTarget* p, WPARAM, LPARAM)
    {
        Check<T, pfn, HCURSOR (T::*)()>();
        return reinterpret_cast<LRESULT>((static_cast<T*>(p)->*pfn)());
    }

    // LRESULT (WPARAM, LPARAM): ON_MESSAGE
    template <class T, auto pfn>
    LRESULT l_w_l(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, LRESULT (T::*)(WPARAM, LPARAM)>();
        return (static_cast<T*>(p)->*pfn)(wParam, lParam);
    }

    // BOOL (CWnd* pWnd, UINT nHitTest, UINT message): WM_SETCURSOR
    template <class T, auto pfn>
    LRESULT b_wnd_u_u(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        typedef decltype(T::FromHandle(NULL)) PWND;
        Check<T, pfn, BOOL (T::*)(PWND, UINT, UINT)>();
        return (static_cast<T*>(p)->*pfn)(T::FromHandle(reinterpret_cast<HWND>(wParam)),
                                          LOWORD(lParam), HIWORD(lParam));
    }

    // BOOL (UINT nFlags, short zDelta, CPoint pt): WM_MOUSEWHEEL (pt in screen coordinates)
    template <class T, auto pfn>
    LRESULT b_u_s_pt(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, BOOL (T::*)(UINT, short, CPoint)>();
        return (static_cast<T*>(p)->*pfn)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                          CPoint(AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam)));
    }

    // void (UINT nSBCode, UINT nPos, CWnd* pScrollBar): WM_VSCROLL (pScrollBar NULL for the
    // window's own scroll bar)
    template <class T, auto pfn>
    LRESULT v_u_u_wnd(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        typedef decltype(T::FromHandle(NULL)) PWND;
        Check<T, pfn, void (T::*)(UINT, UINT, PWND)>();
        (static_cast<T*>(p)->*pfn)(LOWORD(wParam), HIWORD(wParam),
                                   T::FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    }

    // void (CWnd* pWnd, CPoint pos): WM_CONTEXTMENU (pos in screen coordinates; (-1, -1) from
    // the keyboard)
    template <class T, auto pfn>
    LRESULT v_wnd_pt(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        typedef decltype(T::FromHandle(NULL)) PWND;
        Check<T, pfn, void (T::*)(PWND, CPoint)>();
        (static_cast<T*>(p)->*pfn)(T::FromHandle(reinterpret_cast<HWND>(wParam)),
                                   CPoint(AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam)));
        return 0;
    }

    // Notification thunks (WM_NOTIFY entries) are called with the NMHDR in lParam and the
    // address of the result in wParam; they answer whether the handler took the notification.

    // void (NMHDR* pNotifyStruct, LRESULT* result): ON_NOTIFY, ON_NOTIFY_REFLECT
    template <class T, auto pfn>
    LRESULT n_nm(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, void (T::*)(NMHDR*, LRESULT*)>();
        (static_cast<T*>(p)->*pfn)(reinterpret_cast<NMHDR*>(lParam), reinterpret_cast<LRESULT*>(wParam));
        return TRUE;
    }

    // void (UINT id, NMHDR* pNotifyStruct, LRESULT* result): ON_NOTIFY_RANGE (id: the sender's)
    template <class T, auto pfn>
    LRESULT n_u_nm(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, void (T::*)(UINT, NMHDR*, LRESULT*)>();
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        (static_cast<T*>(p)->*pfn)(static_cast<UINT>(pNMHDR->idFrom), pNMHDR, reinterpret_cast<LRESULT*>(wParam));
        return TRUE;
    }

    // BOOL (NMHDR* pNotifyStruct, LRESULT* result): ON_NOTIFY_REFLECT_EX
    template <class T, auto pfn>
    LRESULT b_nm(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
    {
        Check<T, pfn, BOOL (T::*)(NMHDR*, LRESULT*)>();
        const BOOL bTaken = (static_cast<T*>(p)->*pfn)(reinterpret_cast<NMHDR*>(lParam),
                                                       reinterpret_cast<LRESULT*>(wParam));
        return bTaken ? TRUE : FALSE;
    }
}

#define AFX_MSG_ENTRY(msg, thunk, memberFxn) \
    { msg, 0, 0, 0, &AfxSig::thunk<ThisClass, &ThisClass::memberFxn> },

// afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, v_u_pt, OnLButtonDown)
// afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, v_u_pt, OnLButtonUp)
// afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, v_u_pt, OnLButtonDblClk)
// afx_msg void OnMouseMove(UINT nFlags, CPoint point);
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, v_u_pt, OnMouseMove)
// afx_msg void OnTimer(UINT_PTR nIDEvent);
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, v_uptr, OnTimer)
// afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, v_u_l, OnSysCommand)
// afx_msg void OnPaint();
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, v_v, OnPaint)
// afx_msg HCURSOR OnQueryDragIcon();
#define ON_WM_QUERYDRAGICON() AFX_MSG_ENTRY(WM_QUERYDRAGICON, h_v, OnQueryDragIcon)
// afx_msg void OnDestroy();
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, v_v, OnDestroy)
// afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, v_u_u_u, OnKeyDown)
// afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
#define ON_WM_SYSKEYDOWN() AFX_MSG_ENTRY(WM_SYSKEYDOWN, v_u_u_u, OnSysKeyDown)
// afx_msg UINT OnGetDlgCode();
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, u_v, OnGetDlgCode)
// afx_msg void OnCaptureChanged(CWnd* pWnd);
#define ON_WM_CAPTURECHANGED() \
    { WM_CAPTURECHANGED, 0, 0, 0, &AfxSig::v_wnd<ThisClass, &ThisClass::OnCaptureChanged, true> },
// afx_msg void OnKillFocus(CWnd* pNewWnd);
#define ON_WM_KILLFOCUS() \
    { WM_KILLFOCUS, 0, 0, 0, &AfxSig::v_wnd<ThisClass, &ThisClass::OnKillFocus, false> },
// afx_msg LRESULT OnMyMessage(WPARAM wParam, LPARAM lParam);
#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, l_w_l, memberFxn)

// afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
#define ON_WM_SETCURSOR() AFX_MSG_ENTRY(WM_SETCURSOR, b_wnd_u_u, OnSetCursor)
// afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
#define ON_WM_MOUSEWHEEL() AFX_MSG_ENTRY(WM_MOUSEWHEEL, b_u_s_pt, OnMouseWheel)
// afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
#define ON_WM_VSCROLL() AFX_MSG_ENTRY(WM_VSCROLL, v_u_u_wnd, OnVScroll)
// afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, v_wnd_pt, OnContextMenu)
// afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, v_u_pt, OnRButtonDown)
// afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, v_u_pt, OnRButtonUp)
// afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, v_u_u_u, OnChar)

// afx_msg void OnCommand();  (a command or a button click: notification code 0)
#define ON_COMMAND(id, memberFxn) \
    { WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
      &AfxSig::v_v<ThisClass, &ThisClass::memberFxn> },
// afx_msg void OnNotify();  (a control's notification code through WM_COMMAND)
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    { WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
      &AfxSig::v_v<ThisClass, &ThisClass::memberFxn> },
// afx_msg void OnSelChange();
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)

// WM_NOTIFY, as a parent receives it from a control (CWnd::OnNotify):
// - First the sending control's own object, if the NMHDR's hwndFrom is attached, may take it
//   (reflection, CWnd::OnChildNotify): its ON_NOTIFY_REFLECT entry for the code runs and the
//   parent's map never sees the notification; its ON_NOTIFY_REFLECT_EX entry runs and returns
//   TRUE to keep it, FALSE to let the parent's map have it too (with *result as it left it).
// - Then the parent's ON_NOTIFY or ON_NOTIFY_RANGE entry for the code and the sender's id (the
//   NMHDR's idFrom) runs. The first matching entry runs, this class's map before its bases'.
// - *result starts at 0; what the handlers leave there is what the sender's SendMessage returns,
//   in a dialog too (no DWLP_MSGRESULT needed). No entry anywhere: default processing.
// A reflected handler runs inside the parent's WM_NOTIFY: GetCurrentMessage() is the parent's
// message and Default() is not for it. Only WM_NOTIFY is reflected, not WM_COMMAND. As with
// WM_COMMAND, WM_NOTIFY reaches these entries only: ON_MESSAGE(WM_NOTIFY, ...) is not for it.

// The map key of reflected entries. Above the 16 bits of a message number, and never matched as
// a message: it is only looked up when a parent reflects a WM_NOTIFY.
#define AFX_WM_REFLECTED_NOTIFY (0x10000u | WM_NOTIFY)

// afx_msg void OnNotify(NMHDR* pNotifyStruct, LRESULT* result);
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    { WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
      &AfxSig::n_nm<ThisClass, &ThisClass::memberFxn> },
// afx_msg void OnNotifyRange(UINT id, NMHDR* pNotifyStruct, LRESULT* result);  (ids id..idLast)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    { WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), \
      &AfxSig::n_u_nm<ThisClass, &ThisClass::memberFxn> },
// afx_msg void OnReflectedNotify(NMHDR* pNotifyStruct, LRESULT* result);  (in the control's map)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    { AFX_WM_REFLECTED_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, \
      &AfxSig::n_nm<ThisClass, &ThisClass::memberFxn> },
// afx_msg BOOL OnReflectedNotify(NMHDR* pNotifyStruct, LRESULT* result);  (TRUE: the parent's
// map does not see it)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    { AFX_WM_REFLECTED_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, \
      &AfxSig::b_nm<ThisClass, &ThisClass::memberFxn> },
