// Classes in this file: CStringT with CStringA (8-bit, ANSI code page), CStringW (UTF-16) and
// CString (TCHAR: CStringA in an ANSI build, CStringW in a Unicode build). Value semantics over
// a buffer of its own: the length and the room are kept beside the characters, an empty
// string holds no buffer at all.
#pragma once
#include "afxobj.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// The C run time's functions for one character type.
template <class XCHAR> struct AfxCharTraits;

template <> struct AfxCharTraits<char>
{
    static int Length(const char* psz) { return static_cast<int>(strlen(psz)); }
    static int Compare(const char* psz1, const char* psz2) { return strcmp(psz1, psz2); }
    // The run time's own formatting: mingw's replacement printf would add tens of kilobytes.
    static int FormattedLength(const char* pszFormat, va_list args) { return _vscprintf(pszFormat, args); }
    static void Format(char* pszBuffer, int nLength, const char* pszFormat, va_list args)
    {
        _vsnprintf(pszBuffer, static_cast<size_t>(nLength), pszFormat, args);
    }
};

template <> struct AfxCharTraits<wchar_t>
{
    static int Length(const wchar_t* psz) { return static_cast<int>(wcslen(psz)); }
    static int Compare(const wchar_t* psz1, const wchar_t* psz2) { return wcscmp(psz1, psz2); }
    static int FormattedLength(const wchar_t* pszFormat, va_list args) { return _vscwprintf(pszFormat, args); }
    static void Format(wchar_t* pszBuffer, int nLength, const wchar_t* pszFormat, va_list args)
    {
        _vsnwprintf(pszBuffer, static_cast<size_t>(nLength), pszFormat, args);
    }
};

template <class BaseType>
class CStringT
{
public:
    typedef BaseType XCHAR;
    typedef BaseType* PXSTR;
    typedef const BaseType* PCXSTR;

    CStringT() : m_pszData(EmptyData()), m_nLength(0), m_nAllocLength(0) {}
    // cppcheck-suppress noExplicitConstructor ; text converts to a CString wherever one is taken
    CStringT(PCXSTR psz) : CStringT() { *this = psz; }
    CStringT(PCXSTR pch, int nLength) : CStringT()
    {
        ASSERT(nLength >= 0 && (pch != NULL || nLength == 0));
        if (nLength > 0)
            memcpy(GetBufferSetLength(nLength), pch, static_cast<size_t>(nLength) * sizeof(XCHAR));
    }
    // cppcheck-suppress noExplicitConstructor ; a character converts to a one-character CString
    CStringT(XCHAR ch, int nRepeat = 1) : CStringT()
    {
        if (nRepeat > 0)
        {
            PXSTR psz = GetBufferSetLength(nRepeat);
            for (int i = 0; i < nRepeat; ++i)
                psz[i] = ch;
        }
    }
    CStringT(const CStringT& strSrc) : CStringT() { *this = strSrc; }
    CStringT(CStringT&& strSrc) noexcept
        : m_pszData(strSrc.m_pszData), m_nLength(strSrc.m_nLength), m_nAllocLength(strSrc.m_nAllocLength)
    {
        strSrc.m_pszData = EmptyData();
        strSrc.m_nLength = strSrc.m_nAllocLength = 0;
    }
    ~CStringT()
    {
        if (m_nAllocLength != 0)
            free(m_pszData);   // NOLINT(cppcoreguidelines-no-malloc): this class is the owner; it grows by realloc
    }

    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    void Empty() { SetLength(0); }
    XCHAR GetAt(int nIndex) const
    {
        ASSERT(nIndex >= 0 && nIndex < m_nLength);
        return m_pszData[nIndex];
    }
    XCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    operator PCXSTR() const { return m_pszData; }

    CStringT& operator=(const CStringT& strSrc)
    {
        if (this != &strSrc)
            Assign(strSrc.m_pszData, strSrc.m_nLength);
        return *this;
    }
    CStringT& operator=(CStringT&& strSrc) noexcept
    {
        CStringT strOld(static_cast<CStringT&&>(*this));
        m_pszData = strSrc.m_pszData;
        m_nLength = strSrc.m_nLength;
        m_nAllocLength = strSrc.m_nAllocLength;
        strSrc.m_pszData = EmptyData();
        strSrc.m_nLength = strSrc.m_nAllocLength = 0;
        return *this;
    }
    CStringT& operator=(PCXSTR psz)
    {
        Assign(psz, psz != NULL ? AfxCharTraits<XCHAR>::Length(psz) : 0);
        return *this;
    }
    CStringT& operator+=(const CStringT& str) { return Append(str.m_pszData, str.m_nLength); }
    CStringT& operator+=(PCXSTR psz)
    {
        return psz != NULL ? Append(psz, AfxCharTraits<XCHAR>::Length(psz)) : *this;
    }
    CStringT& operator+=(XCHAR ch) { return Append(&ch, 1); }

    // printf-style formatting; the result replaces the string's contents. The arguments may
    // be this string itself.
    void Format(PCXSTR pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        FormatV(pszFormat, args);
        va_end(args);
    }
    void FormatV(PCXSTR pszFormat, va_list args)
    {
        ASSERT(pszFormat != NULL);
        // Measure first, then format into a new buffer of exactly that size.
        va_list measure;
        va_copy(measure, args);
        const int nLength = AfxCharTraits<XCHAR>::FormattedLength(pszFormat, measure);
        va_end(measure);
        CStringT strResult;
        if (nLength > 0)
            AfxCharTraits<XCHAR>::Format(strResult.GetBufferSetLength(nLength), nLength, pszFormat, args);
        *this = static_cast<CStringT&&>(strResult);
    }

    // Ordinal comparison, code unit by code unit (lstrcmp's sign, not its collation).
    int Compare(PCXSTR psz) const
    {
        static const XCHAR chNil = 0;
        return AfxCharTraits<XCHAR>::Compare(m_pszData, psz != NULL ? psz : &chNil);
    }

    // Direct access to the buffer for APIs that fill it: GetBuffer gives room for at least
    // nMinBufLength characters and a terminator, ReleaseBuffer sets the length (-1: up to the
    // first terminator).
    PXSTR GetBuffer(int nMinBufLength)
    {
        ASSERT(nMinBufLength >= 0);
        Reserve(nMinBufLength > m_nLength ? nMinBufLength : m_nLength);
        if (nMinBufLength > m_nLength)
            m_pszData[nMinBufLength] = 0;
        return m_pszData;
    }
    PXSTR GetBufferSetLength(int nNewLength)
    {
        ASSERT(nNewLength >= 0);
        Reserve(nNewLength);
        SetLength(nNewLength);
        return m_pszData;
    }
    void ReleaseBuffer(int nNewLength = -1)
    {
        if (m_nAllocLength == 0)
            return;   // no buffer was handed out
        if (nNewLength < 0)
            nNewLength = AfxCharTraits<XCHAR>::Length(m_pszData);
        ASSERT(nNewLength <= m_nAllocLength);
        SetLength(nNewLength);
    }

private:
    PXSTR m_pszData;      // never NULL; the shared empty string while m_nAllocLength is 0
    int m_nLength;        // characters before the terminator
    int m_nAllocLength;   // room in the buffer, terminator not counted; 0: no buffer

    static PXSTR EmptyData()
    {
        static XCHAR chNil = 0;
        return &chNil;
    }

    // Room for nLength characters and a terminator; the contents stay.
    void Reserve(int nLength)
    {
        if (nLength <= m_nAllocLength)
            return;
        if (nLength == 0)
            return;
        // Grow by half again, so that appending one character at a time stays linear.
        int nNewAlloc = m_nAllocLength + m_nAllocLength / 2;
        if (nNewAlloc < nLength)
            nNewAlloc = nLength;
        PXSTR pszNew = static_cast<PXSTR>(
            // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): this class is the owner; it grows by realloc
            realloc(m_nAllocLength != 0 ? m_pszData : NULL, (static_cast<size_t>(nNewAlloc) + 1) * sizeof(XCHAR)));
        if (pszNew == NULL)
            AfxThrowMemoryException();
        if (m_nAllocLength == 0)
            pszNew[0] = 0;
        m_pszData = pszNew;
        m_nAllocLength = nNewAlloc;
    }
    void SetLength(int nLength)
    {
        ASSERT(nLength <= m_nAllocLength || nLength == 0);
        m_nLength = nLength;
        if (m_nAllocLength != 0)
            m_pszData[nLength] = 0;
    }
    void Assign(PCXSTR pch, int nLength)
    {
        if (nLength == 0)
        {
            Empty();
            return;
        }
        if (pch >= m_pszData && pch <= m_pszData + m_nLength)
        {
            // Part of this string itself: keep it until it has been copied.
            CStringT strCopy(pch, nLength);
            *this = static_cast<CStringT&&>(strCopy);
            return;
        }
        Reserve(nLength);
        memcpy(m_pszData, pch, static_cast<size_t>(nLength) * sizeof(XCHAR));
        SetLength(nLength);
    }
    CStringT& Append(PCXSTR pch, int nLength)
    {
        if (nLength == 0)
            return *this;
        if (pch >= m_pszData && pch <= m_pszData + m_nLength)
        {
            CStringT strCopy(pch, nLength);
            return Append(strCopy.m_pszData, nLength);
        }
        const int nOldLength = m_nLength;
        Reserve(nOldLength + nLength);
        memcpy(m_pszData + nOldLength, pch, static_cast<size_t>(nLength) * sizeof(XCHAR));
        SetLength(nOldLength + nLength);
        return *this;
    }
};

typedef CStringT<char> CStringA;
typedef CStringT<wchar_t> CStringW;
typedef CStringT<TCHAR> CString;

template <class T>
CStringT<T> operator+(const CStringT<T>& str1, const CStringT<T>& str2)
{
    CStringT<T> result(str1);
    result += str2;
    return result;
}
template <class T>
CStringT<T> operator+(const CStringT<T>& str, const T* psz)
{
    CStringT<T> result(str);
    result += psz;
    return result;
}
template <class T>
CStringT<T> operator+(const T* psz, const CStringT<T>& str)
{
    CStringT<T> result(psz);
    result += str;
    return result;
}

template <class T> bool operator==(const CStringT<T>& s1, const T* s2) { return s1.Compare(s2) == 0; }
template <class T> bool operator==(const T* s1, const CStringT<T>& s2) { return s2.Compare(s1) == 0; }
template <class T> bool operator==(const CStringT<T>& s1, const CStringT<T>& s2) { return s1.Compare(s2) == 0; }
template <class T> bool operator!=(const CStringT<T>& s1, const T* s2) { return s1.Compare(s2) != 0; }
template <class T> bool operator!=(const T* s1, const CStringT<T>& s2) { return s2.Compare(s1) != 0; }
template <class T> bool operator!=(const CStringT<T>& s1, const CStringT<T>& s2) { return s1.Compare(s2) != 0; }
template <class T> bool operator<(const CStringT<T>& s1, const CStringT<T>& s2) { return s1.Compare(s2) < 0; }
