// Classes in this file: CString, an 8-bit (ANSI code page) string with value semantics.
#pragma once
#include "afxdefs.h"
#include <string>

class CString
{
public:
    CString() = default;
    CString(LPCTSTR lpsz);
    CString(LPCTSTR lpch, int nLength);
    CString(TCHAR ch, int nRepeat = 1);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    TCHAR GetAt(int nIndex) const;
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCTSTR() const { return m_str.c_str(); }

    CString& operator=(LPCTSTR lpsz);
    CString& operator+=(const CString& str);
    CString& operator+=(LPCTSTR lpsz);
    CString& operator+=(TCHAR ch);

    // printf-style formatting; the result replaces the string's contents.
    void Format(LPCTSTR lpszFormat, ...);
    void FormatV(LPCTSTR lpszFormat, va_list args);

    // Ordinal comparison, like lstrcmp's result sign but byte by byte.
    int Compare(LPCTSTR lpsz) const;

    // Direct access to the buffer for APIs that fill it: GetBuffer gives room for at least
    // nMinBufLength characters and a terminator, ReleaseBuffer sets the length (-1: up to the
    // first terminator).
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_str;
};

CString operator+(const CString& str1, const CString& str2);
CString operator+(const CString& str, LPCTSTR lpsz);
CString operator+(LPCTSTR lpsz, const CString& str);

inline bool operator==(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) == 0; }
inline bool operator==(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
inline bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
inline bool operator!=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) != 0; }
inline bool operator!=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
inline bool operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
inline bool operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
