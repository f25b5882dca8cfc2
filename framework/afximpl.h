// Framework internals shared between its source files; not for programs.
#pragma once
#include "afxdefs.h"
#include <vector>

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
        for (const Entry& entry : m_entries)
        {
            if (entry.h == h)
                return entry.pObject;
        }
        TObject* pObject = new TObject;
        m_pfnSet(pObject, h);
        m_entries.push_back(Entry{ h, pObject });
        return pObject;
    }

    void DeleteAll()
    {
        std::vector<Entry> entries;
        entries.swap(m_entries);
        for (const Entry& entry : entries)
        {
            m_pfnSet(entry.pObject, NULL);
            delete entry.pObject;
        }
    }

private:
    struct Entry
    {
        THandle h;
        TObject* pObject;
    };
    PFNSET m_pfnSet;
    std::vector<Entry> m_entries;
};

// Frees the temporary CDC and CGdiObject wrappers.
void AFXAPI AfxDeleteTempGdiObjects();
