// Classes in this file: CRuntimeClass, CObject, CException, CResourceException.
// Run-time class information (DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC, RUNTIME_CLASS, IsKindOf)
// and the framework's exceptions.
#pragma once
#include "afxdefs.h"

class CObject;

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                           // 0xFFFF: not serialisable
    CObject* (PASCAL* m_pfnCreateObject)();   // NULL: not creatable by name
    const CRuntimeClass* m_pBaseClass;

    // Returns TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static const CRuntimeClass class##class_name; \
    virtual const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, sizeof(class_name), 0xFFFF, NULL, RUNTIME_CLASS(base_class_name) }; \
    const CRuntimeClass* class_name::GetRuntimeClass() const \
    { return RUNTIME_CLASS(class_name); }

class CObject
{
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;

private:
    // Framework objects wrap handles they may own: they are never copied.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// Exceptions are thrown as pointers, caught as pointers and ended with Delete().
class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    void Delete() { delete this; }
};

class CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
};

// Ends a data exchange that found something wrong; UpdateData catches it and returns FALSE.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
};

// Throws a CResourceException: the system is out of handles (pens, device contexts).
[[noreturn]] void AFXAPI AfxThrowResourceException();
// Throws a CMemoryException: no memory left for an object's data.
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowUserException();
