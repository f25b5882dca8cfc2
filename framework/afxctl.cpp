/*
 * Turns CListBox calls into LB_ messages to m_hWnd and hands back the control's answers; the
 * object keeps no copy of items or selection, so the control holds all the state. Reading text
 * takes more steps: KeepsOtherText chooses between a direct message and a path where GetOtherText
 * fetches the item in the list's own character set and ToProgramChars converts it. GetTextLen and
 * both GetText forms make that same choice, so their lengths agree. The window must exist before a
 * call, which is checked only while ASSERT is live.
 */
#include "afxctl.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace
{
    // The item text of a list box whose procedure takes the other character set is read in the
    // list's own form and converted here: the system's conversion overflows a fixed buffer with
    // a long item (Wine: SendMessageA(LB_GETTEXT) to a Unicode list box, which every list box is
    // under common controls 6). ToProgramChars converts as the system does (8-bit text in the
    // ANSI code page); without a buffer it gives the length the result takes.
#ifdef _UNICODE
    typedef char OTHERCHAR;
    // Names the A function outright: in this build the SendMessage macro means the W one, and the
    // system would convert the text itself.
    LRESULT SendOther(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessageA(hWnd, nMsg, wParam, lParam);
    }
    // With an explicit length the API neither writes nor counts a terminator, so callers end the
    // text themselves. The guard answers 0 for empty text, a length the API rejects.
    int ToProgramChars(const char* psz, int nLength, WCHAR* pszOut, int nOut)
    {
        return nLength > 0 ? ::MultiByteToWideChar(CP_ACP, 0, psz, nLength, pszOut, nOut) : 0;
    }
#else
    typedef WCHAR OTHERCHAR;
    LRESULT SendOther(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessageW(hWnd, nMsg, wParam, lParam);
    }
    // A wide character may take two bytes in a double-byte code page, so the result can be longer
    // than nLength.
    int ToProgramChars(const WCHAR* psz, int nLength, char* pszOut, int nOut)
    {
        return nLength > 0 ? ::WideCharToMultiByte(CP_ACP, 0, psz, nLength, pszOut, nOut, NULL, NULL) : 0;
    }
#endif

    // The list keeps text in the other character set. An owner-drawn list without
    // LBS_HASSTRINGS keeps item data instead, which no one converts.
    BOOL KeepsOtherText(HWND hWnd)
    {
        // Equal sides mean the same character set. A Unicode list in an 8-bit program gives TRUE
        // against FALSE and goes on to the style test.
        if ((::IsWindowUnicode(hWnd) != FALSE) == (sizeof(TCHAR) == sizeof(WCHAR)))
            return FALSE;
        const LONG_PTR lStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
        return (lStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (lStyle & LBS_HASSTRINGS) != 0;
    }

    // The item's text as the list keeps it; FALSE for an index that names no item.
    BOOL GetOtherText(HWND hWnd, int nIndex, CStringT<OTHERCHAR>& str)
    {
        // Asked in the list's own set, so the length counts OTHERCHAR units, without the
        // terminator that LB_GETTEXT also writes.
        const int nLength = static_cast<int>(SendOther(hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
        if (nLength == LB_ERR)
            return FALSE;
        const int nCopied = static_cast<int>(SendOther(hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                                                       reinterpret_cast<LPARAM>(str.GetBufferSetLength(nLength))));
        // -1 measures the text up to its terminator, as LB_GETTEXTLEN may report more than is
        // copied; 0 leaves the string empty after a failure.
        str.ReleaseBuffer(nCopied == LB_ERR ? 0 : -1);
        return nCopied != LB_ERR;
    }
}

int CListBox::GetCount() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0));
}

int CListBox::GetTopIndex() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0));
}

int CListBox::SetTopIndex(int nIndex)
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    ASSERT(::IsWindow(m_hWnd));
    // Item data of -1 looks the same as LB_ERR here.
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                           static_cast<LPARAM>(dwItemData)));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpRect)));
}

int CListBox::GetItemHeight(int nIndex) const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    ASSERT(::IsWindow(m_hWnd));
    // The answer packs the index in the low word and the outside flag in the high word: 0x00010004
    // is item 4 with bOutside TRUE. The index therefore stays within 0 to 65535.
    const DWORD dw = static_cast<DWORD>(
        ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(dw) != 0;
    return LOWORD(dw);
}

int CListBox::GetCurSel() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0));
}

int CListBox::SetCurSel(int nSelect)
{
    ASSERT(::IsWindow(m_hWnd));
    // -1 clears the selection, and the control then answers LB_ERR though nothing failed.
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

int CListBox::GetSel(int nIndex) const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    ASSERT(::IsWindow(m_hWnd));
    // Unlike the other messages here, this one takes the index in lParam and the flag in wParam.
    // Index -1 applies the flag to every item.
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETSEL, static_cast<WPARAM>(bSelect), static_cast<LPARAM>(nIndex)));
}

int CListBox::GetSelCount() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0));
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}

int CListBox::GetCaretIndex() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETCARETINDEX, 0, 0));
}

int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    ASSERT(::IsWindow(m_hWnd));
    // FALSE does not prevent scrolling: it scrolls until the item is fully visible, while TRUE
    // settles for partly visible.
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), MAKELPARAM(bScroll, 0)));
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    ASSERT(::IsWindow(m_hWnd));
    if (!KeepsOtherText(m_hWnd))
        return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                                               reinterpret_cast<LPARAM>(lpszBuffer)));
    CStringT<OTHERCHAR> strOwn;
    if (!GetOtherText(m_hWnd, nIndex, strOwn))
        return LB_ERR;
    // The buffer holds GetTextLen() + 1 characters: the converted length and the terminator.
    const int nLength = ToProgramChars(strOwn, strOwn.GetLength(), NULL, 0);
    // The first call only measured; this one writes exactly nLength characters. Five wide
    // characters, two of them taking two bytes, give 7, and the terminator goes to index 7.
    ToProgramChars(strOwn, strOwn.GetLength(), lpszBuffer, nLength);
    lpszBuffer[nLength] = 0;
    return nLength;
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    ASSERT(::IsWindow(m_hWnd));
    if (KeepsOtherText(m_hWnd))
    {
        CStringT<OTHERCHAR> strOwn;
        const BOOL bItem = GetOtherText(m_hWnd, nIndex, strOwn);
        ASSERT(bItem);
        // After a failed read strOwn is empty, so where ASSERT is compiled out the caller gets an
        // empty string.
        const int nLength = bItem ? ToProgramChars(strOwn, strOwn.GetLength(), NULL, 0) : 0;
        ToProgramChars(strOwn, strOwn.GetLength(), rString.GetBufferSetLength(nLength), nLength);
        // The length is passed because the conversion wrote no terminator to measure by.
        rString.ReleaseBuffer(nLength);
        return;
    }
    const int nLength = GetTextLen(nIndex);
    ASSERT(nLength != LB_ERR);
    if (nLength == LB_ERR)
    {
        rString.Empty();
        return;
    }
    // Calls the buffer overload, which finds the same character set again and sends LB_GETTEXT
    // directly.
    const int nCopied = GetText(nIndex, rString.GetBufferSetLength(nLength));
    rString.ReleaseBuffer(nCopied == LB_ERR ? 0 : -1);
}

int CListBox::GetTextLen(int nIndex) const
{
    ASSERT(::IsWindow(m_hWnd));
    if (!KeepsOtherText(m_hWnd))
        return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
    // In the program's characters: an 8-bit text can be longer than the wide one it comes from.
    CStringT<OTHERCHAR> strOwn;
    if (!GetOtherText(m_hWnd, nIndex, strOwn))
        return LB_ERR;
    return ToProgramChars(strOwn, strOwn.GetLength(), NULL, 0);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    ASSERT(::IsWindow(m_hWnd));
    // Returns the index where the item landed, which LBS_SORT decides in a sorted list. Failure
    // may be LB_ERR or LB_ERRSPACE, both negative.
    return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    ASSERT(::IsWindow(m_hWnd));
    // Index -1 appends, and the list is not sorted even with LBS_SORT.
    return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex)
{
    ASSERT(::IsWindow(m_hWnd));
    // Returns the number of items left. Later items move down by one, so a loop deleting several
    // should run from the highest index.
    return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0));
}

void CListBox::ResetContent()
{
    ASSERT(::IsWindow(m_hWnd));
    ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0);
}
