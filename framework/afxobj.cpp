/*
 * Reports failed assertions, tells at run time whether an object is of a given class, and throws
 * the framework's heap-allocated exceptions. Each class here has one static CRuntimeClass record
 * linked to its base's record, and a class test follows these links from the object's own class
 * upwards. The assertion handler is a single pointer shared by the whole process.
 */
#include "afxobj.h"
#include <stdio.h>
#include <stdlib.h>

namespace
{
    AFX_ASSERT_HANDLER g_pfnAssertHandler = NULL;
}

void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpr)
{
    // An installed handler replaces the whole report; once it returns, the code after the failed
    // assertion runs on.
    if (g_pfnAssertHandler != NULL)
    {
        g_pfnAssertHandler(lpszFileName, nLine, lpszExpr);
        return;
    }
    char szReport[1024];
    _snprintf(szReport, sizeof(szReport) - 1, "%s(%d): assertion failed: %s\n", lpszFileName, nLine,
              lpszExpr);
    // _snprintf writes no terminator when the text is cut off, so the last byte is set here.
    szReport[sizeof(szReport) - 1] = '\0';
    ::OutputDebugStringA(szReport);
    fputs(szReport, stderr);
    fflush(stderr);
    if (::IsDebuggerPresent())
        ::DebugBreak();
    else
        abort();
}

AFX_ASSERT_HANDLER AFXAPI AfxSetAssertHandler(AFX_ASSERT_HANDLER pfnHandler)
{
    const AFX_ASSERT_HANDLER pfnOld = g_pfnAssertHandler;
    g_pfnAssertHandler = pfnHandler;
    return pfnOld;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    ASSERT(pBaseClass != NULL);
    // Records are compared by address, not by name. From CUserException the walk visits
    // CException, then CObject, whose NULL base ends it.
    for (const CRuntimeClass* pClass = this; pClass != NULL; pClass = pClass->m_pBaseClass)
    {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass CObject::classCObject = { "CObject", sizeof(CObject), 0xFFFF, NULL, NULL };

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;   // NOLINT(misc-throw-by-value-catch-by-reference): heap exceptions, ended by Delete()
}

void AFXAPI AfxThrowMemoryException()
{
    throw new CMemoryException;   // NOLINT(misc-throw-by-value-catch-by-reference): heap exceptions, ended by Delete()
}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;   // NOLINT(misc-throw-by-value-catch-by-reference): heap exceptions, ended by Delete()
}
