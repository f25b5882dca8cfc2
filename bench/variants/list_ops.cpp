#include "list_ops.h"
#include <string>

namespace bench
{
    void MoveListItem(HWND hList, int nFrom, int nTo)
    {
        const int nLength = static_cast<int>(::SendMessageA(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nFrom), 0));
        // LB_ERR is negative: an index that does not exist leaves the list untouched.
        if (nLength < 0)
            return;
        std::string strText(static_cast<size_t>(nLength) + 1, '\0');
        ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nFrom), reinterpret_cast<LPARAM>(&strText[0]));
        const LRESULT lData = ::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(nFrom), 0);

        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        const LRESULT nTop = ::SendMessageA(hList, LB_GETTOPINDEX, 0, 0);
        // Inserted before the old item is deleted, so a failed insertion loses nothing. An nTo of
        // -1 appends at the end.
        int nNew = static_cast<int>(::SendMessageA(hList, LB_INSERTSTRING, static_cast<WPARAM>(nTo),
                                                   reinterpret_cast<LPARAM>(strText.c_str())));
        if (nNew >= 0)
        {
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nNew), lData);
            // The insertion may shift the original. From 5 to 2, the copy is at 2 and the original
            // at 6; from 2 to 5, the original stays at 2 and its deletion brings the copy down to
            // 4.
            const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
            ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(nOld), 0);
            if (nOld < nNew)
                --nNew;
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
        }
        ::SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop), 0);
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hList, NULL, TRUE);
        ::UpdateWindow(hList);
    }

    // Needed because LB_SETCURSEL sends no LBN_SELCHANGE itself.
    void NotifySelChange(HWND hList)
    {
        ::SendMessageA(::GetParent(hList), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hList), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hList));
    }

    int ItemAtPoint(HWND hList, POINT pt, bool* pbInClient)
    {
        RECT rc;
        ::GetClientRect(hList, &rc);
        *pbInClient = ::PtInRect(&rc, pt) != FALSE;
        const LRESULT lResult = ::SendMessageA(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        if (HIWORD(lResult) != 0)
            return -1;
        return static_cast<int>(LOWORD(lResult));
    }
}
