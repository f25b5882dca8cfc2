// The program's entry point: linked into programs (not into the framework library), so that
// test programs with a main() of their own do not carry it.
#include "afxapp.h"
#include <exception>
#include <stdlib.h>

extern "C" int WINAPI _tWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine,
                                int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

// The run time's default terminate handler prints the type of an escaped exception, and for
// that links in the whole C++ demangler. No exception leaves a window procedure here, so a
// program that does end this way just ends.
namespace __gnu_cxx
{
    void __verbose_terminate_handler()
    {
        abort();
    }
}
