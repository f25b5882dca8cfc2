// What MarlowickDragList.dll has beyond the static C interface.
#include <cstdlib>
#include <exception>

// The run time's default terminate handler prints the type of an escaped exception, and for
// that links the whole C++ demangler into the DLL; no exception leaves the control (the
// framework's window procedure ends every one), so a DLL that does end this way just ends.
namespace __gnu_cxx
{
    void __verbose_terminate_handler()
    {
        std::abort();
    }
}
