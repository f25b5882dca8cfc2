// Classes in this file: CListBox, CStatic. Each member is one message to the control, its
// result as the control gives it (LB_ERR passed through unchanged).
#pragma once
#include "afxwnd.h"

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    int GetItemHeight(int nIndex) const;
    // The index of the item nearest to pt (client coordinates); bOutside is set when pt is on
    // no item: outside the client area, below the last item, or in an empty list.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // Multiple-selection lists.
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);

    // Item text in the program's characters. A list box of the other character set (every one
    // under common controls 6 is a Unicode window) is read in its own form and converted, long
    // items included. GetTextLen counts the program's characters; lpszBuffer holds
    // GetTextLen() + 1 of them.
    int GetText(int nIndex, LPTSTR lpszBuffer) const;
    // The item's text; nIndex must name an item.
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;

    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
};

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
};
