// Basic definitions shared by every framework header: the platform headers, the calling
// conventions and the debug checks.
#pragma once

#ifndef WINVER
#define WINVER 0x0601
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <tchar.h>

#define AFXAPI __stdcall
#define afx_msg

// Programmer errors are assertions. They are live unless NDEBUG is defined (the tests link a
// framework built with them on) and cost nothing in a release build. A failed one is reported
// through AfxAssertFailedLine.
#ifndef NDEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#endif
#define ASSERT_VALID(p) ASSERT((p) != NULL)

// Reports a failed assertion: to the handler if one is set (the tests turn it into a test
// failure), otherwise on the standard error and the debugger's output, then breaks into the
// debugger if one is attached, or ends the program.
void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpr);

typedef void (AFXAPI* AFX_ASSERT_HANDLER)(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpr);
// Sets the handler of failed assertions (NULL: the default report); returns the previous one.
AFX_ASSERT_HANDLER AFXAPI AfxSetAssertHandler(AFX_ASSERT_HANDLER pfnHandler);
