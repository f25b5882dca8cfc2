// Framework internals shared between its source files; not for programs.
#pragma once
#include "afxobj.h"
#include <stdlib.h>
#include <string.h>

// A growable array of plain values (copied as bytes), for the framework's own tables. Small:
// no exception machinery beyond the framework's own CMemoryException.
template <class T>
class CPlainArray
{
public:
    CPlainArray() : m_pData(NULL), m_nSize(0), m_nAlloc(0) {}
    ~CPlainArray() { free(m_pData); }   // NOLINT(cppcoreguidelines-no-malloc): this class is the owner; it grows by realloc
    CPlainArray(const CPlainArray&) = delete;
    CPlainArray& operator=(const CPlainArray&) = delete;

    int GetSize() const { return m_nSize; }
    T& operator[](int nIndex) { return m_pData[nIndex]; }
    const T& operator[](int nIndex) const { return m_pData[nIndex]; }

    void InsertAt(int nIndex, const T& value)
    {
        if (m_nSize == m_nAlloc)
        {
            const int nNewAlloc = m_nAlloc != 0 ? m_nAlloc * 2 : 8;
            T* pNew = static_cast<T*>(realloc(m_pData, sizeof(T) * static_cast<size_t>(nNewAlloc)));   // NOLINT(cppcoreguidelines-no-malloc): this class is the owner; it grows by realloc
            if (pNew == NULL)
                AfxThrowMemoryException();
            m_pData = pNew;
            m_nAlloc = nNewAlloc;
        }
        memmove(m_pData + nIndex + 1, m_pData + nIndex, sizeof(T) * static_cast<size_t>(m_nSize - nIndex));
        m_pData[nIndex] = value;
        ++m_nSize;
    }
    void Add(const T& value) { InsertAt(m_nSize, value); }
    void RemoveAt(int nIndex)
    {
        memmove(m_pData + nIndex, m_pData + nIndex + 1, sizeof(T) * static_cast<size_t>(m_nSize - nIndex - 1));
        --m_nSize;
    }
    void RemoveAll() { m_nSize = 0; }
    // Hands the contents over to another array, leaving this one empty.
    void MoveTo(CPlainArray& other)
    {
        free(other.m_pData);   // NOLINT(cppcoreguidelines-no-malloc): this class is the owner; it grows by realloc
        other.m_pData = m_pData;
        other.m_nSize = m_nSize;
        other.m_nAlloc = m_nAlloc;
        m_pData = NULL;
        m_nSize = m_nAlloc = 0;
    }

private:
    T* m_pData;
    int m_nSize;
    int m_nAlloc;
};

// Wrapper objects made on the fly for handles that no permanent object wraps (the parent of a
// control, the pen a device context held before). They live until the outermost message being
// handled returns. A temporary object never frees the handle it wraps: the handle is taken out
// of it before it is deleted.
template <class TObject, class THandle>
class CTempObjectMap
{
public:
    typedef void (*PFNSET)(TObject* pObject, THandle h);

    explicit CTempObjectMap(PFNSET pfnSet) : m_pfnSet(pfnSet) {}
    ~CTempObjectMap() { DeleteAll(); }

    TObject* FromHandle(THandle h)
    {
        for (int i = 0; i < m_entries.GetSize(); ++i)
        {
            if (m_entries[i].h == h)
                return m_entries[i].pObject;
        }
        TObject* pObject = new TObject;
        m_pfnSet(pObject, h);
        m_entries.Add(Entry{ h, pObject });
        return pObject;
    }

    void DeleteAll()
    {
        // A destructor may come back here: work on a detached copy.
        CPlainArray<Entry> entries;
        m_entries.MoveTo(entries);
        for (int i = 0; i < entries.GetSize(); ++i)
        {
            m_pfnSet(entries[i].pObject, NULL);
            delete entries[i].pObject;
        }
    }

private:
    struct Entry
    {
        THandle h;
        TObject* pObject;
    };
    PFNSET m_pfnSet;
    CPlainArray<Entry> m_entries;
};

// Frees the temporary CDC and CGdiObject wrappers.
void AFXAPI AfxDeleteTempGdiObjects();
