/*
 * Implements a string on top of a std::string member, m_str, taking C-style pointers from callers.
 * A NULL text pointer counts as empty text in construction, assignment, appending and comparison.
 * Formatting builds its result apart from m_str, while GetBuffer and GetBufferSetLength hand out
 * m_str's own characters for the caller to fill, after which ReleaseBuffer settles the length.
 */
#include "afxstr.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

CString::CString(LPCTSTR lpsz)
    : m_str(lpsz != NULL ? lpsz : "")
{
}

CString::CString(LPCTSTR lpch, int nLength)
{
    ASSERT(nLength >= 0 && (lpch != NULL || nLength == 0));
    if (nLength > 0)
        m_str.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(TCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

TCHAR CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return m_str[static_cast<size_t>(nIndex)];
}

CString& CString::operator=(LPCTSTR lpsz)
{
    m_str = lpsz != NULL ? lpsz : "";
    return *this;
}

CString& CString::operator+=(const CString& str)
{
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    if (lpsz != NULL)
        m_str += lpsz;
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_str += ch;
    return *this;
}

void CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list args)
{
    ASSERT(lpszFormat != NULL);
    // Measure first, then format into a buffer of exactly that size.
    va_list measure;
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the second pass.
    va_copy(measure, args);
    const int nLength = vsnprintf(NULL, 0, lpszFormat, measure);
    va_end(measure);
    if (nLength < 0)
    {
        m_str.clear();
        return;
    }
    // For "%d" with 42, nLength is 2: the buffer holds 3 characters with the terminator, then is
    // cut back to 2.
    std::string result(static_cast<size_t>(nLength) + 1, '\0');
    vsnprintf(&result[0], result.size(), lpszFormat, args);
    result.resize(static_cast<size_t>(nLength));
    // Swapped in last, so the arguments may point into this string's old text.
    m_str.swap(result);
}

int CString::Compare(LPCTSTR lpsz) const
{
    return strcmp(m_str.c_str(), lpsz != NULL ? lpsz : "");
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    ASSERT(nMinBufLength >= 0);
    // This only grows: "ab" with GetBuffer(10) has length 10, filled up with zeros; if nothing is
    // written, ReleaseBuffer() stops at the first zero and restores length 2.
    if (static_cast<size_t>(nMinBufLength) > m_str.size())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return &m_str[0];
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    ASSERT(nNewLength >= 0);
    // Unlike GetBuffer, this also shortens, dropping the characters past nNewLength.
    m_str.resize(static_cast<size_t>(nNewLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strlen(m_str.c_str()));
    ASSERT(static_cast<size_t>(nNewLength) <= m_str.size());
    m_str.resize(static_cast<size_t>(nNewLength));
}

CString operator+(const CString& str1, const CString& str2)
{
    CString result(str1);
    result += str2;
    return result;
}

CString operator+(const CString& str, LPCTSTR lpsz)
{
    CString result(str);
    result += lpsz;
    return result;
}

CString operator+(LPCTSTR lpsz, const CString& str)
{
    CString result(lpsz);
    result += str;
    return result;
}
