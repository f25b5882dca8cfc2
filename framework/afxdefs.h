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
#include <assert.h>
#include <tchar.h>

#define AFXAPI __stdcall
#define afx_msg

// Programmer errors are asserts: they stop a debug build and cost nothing in a release build.
#define ASSERT(f) assert(f)
#ifdef NDEBUG
#define VERIFY(f) ((void)(f))
#else
#define VERIFY(f) assert(f)
#endif
#define ASSERT_VALID(p) ASSERT((p) != NULL)
