// The C interface (MarlowickDragList.h): a CDragAndDropListBox made on the heap for each list
// attached, freed after its window's last message or by DragListBox_Detach.
#include "MarlowickDragList.h"
#include "DragAndDropListBox.h"
#include <new>

namespace
{
    // The object the C interface makes for a list; it frees itself with its window.
    class CAttachedListBox : public CDragAndDropListBox
    {
        DECLARE_DYNAMIC(CAttachedListBox)

    protected:
        void PostNcDestroy() override { delete this; }
    };

    IMPLEMENT_DYNAMIC(CAttachedListBox, CDragAndDropListBox)

    // The list box's own class, which WC_DRAGLISTBOX hands every message to.
    WNDPROC g_pfnListBoxProc = NULL;
    ATOM g_atomClass = 0;

    BOOL IsListBox(HWND hWnd)
    {
        WCHAR szClass[32];
        if (::GetClassNameW(hWnd, szClass, static_cast<int>(sizeof szClass / sizeof szClass[0])) == 0)
            return FALSE;
        return ::lstrcmpiW(szClass, L"ListBox") == 0 || ::lstrcmpiW(szClass, WC_DRAGLISTBOXW) == 0;
    }

    // The control on hWnd, whoever attached it on this thread (the C interface or a C++ program
    // of the same module); NULL if there is none.
    CDragAndDropListBox* ControlOf(HWND hWnd)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CDragAndDropListBox))
            ? static_cast<CDragAndDropListBox*>(pWnd) : NULL;
    }

    // The control on hWnd if this interface made it (only that one is its to free).
    CAttachedListBox* AttachedOf(HWND hWnd)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CAttachedListBox))
            ? static_cast<CAttachedListBox*>(pWnd) : NULL;
    }

    // The module this code is linked into: the DLL, or the program that links the library.
    HINSTANCE ThisModule()
    {
        HMODULE hModule = NULL;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&g_atomClass), &hModule);
        return hModule;
    }

    LRESULT CALLBACK DragListBoxClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        const LRESULT lResult = ::CallWindowProcW(g_pfnListBoxProc, hWnd, nMsg, wParam, lParam);
        // Once the list box has made itself its style is final: the control goes on top.
        if (nMsg == WM_CREATE && lResult != -1)
            DragListBox_Attach(hWnd);
        return lResult;
    }
}

extern "C" BOOL WINAPI DragListBox_Attach(HWND hList)
{
    // The control handles the list's messages on the thread that owns it: only that one may attach.
    if (!::IsWindow(hList) || ::GetWindowThreadProcessId(hList, NULL) != ::GetCurrentThreadId() || !IsListBox(hList))
        return FALSE;
    // Refused here, not asserted: the caller may not know the list (another program's dialog).
    if (!CDragAndDropListBox::CanReorderStyle(static_cast<DWORD>(::GetWindowLongPtrW(hList, GWL_STYLE)))
        || CWnd::FromHandlePermanent(hList) != NULL)
        return FALSE;
    CAttachedListBox* pList = new (std::nothrow) CAttachedListBox;
    if (pList == NULL)
        return FALSE;
    if (!pList->SubclassWindow(hList))
    {
        delete pList;
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI DragListBox_Detach(HWND hList)
{
    CAttachedListBox* pList = AttachedOf(hList);
    if (pList == NULL)
        return FALSE;
    // A press or a drag under way ends as when another window takes the mouse; the parent's
    // handler of that may destroy the list, and the object with it.
    if (::GetCapture() == hList)
    {
        ::ReleaseCapture();
        pList = AttachedOf(hList);
        if (pList == NULL)
            return TRUE;
    }
    pList->UnsubclassWindow();
    delete pList;
    return TRUE;
}

extern "C" BOOL WINAPI DragListBox_AddPartner(HWND hList, HWND hPartner, BOOL bBothWays)
{
    CDragAndDropListBox* pList = ControlOf(hList);
    CDragAndDropListBox* pPartner = ControlOf(hPartner);
    if (pList == NULL || pPartner == NULL || pList == pPartner)
        return FALSE;
    return pList->AddPartner(*pPartner, bBothWays);
}

extern "C" void WINAPI DragListBox_RemovePartner(HWND hList, HWND hPartner)
{
    CDragAndDropListBox* pList = ControlOf(hList);
    CDragAndDropListBox* pPartner = ControlOf(hPartner);
    if (pList != NULL && pPartner != NULL && pList != pPartner)
        pList->RemovePartner(*pPartner);
}

extern "C" ATOM WINAPI DragListBox_RegisterClass(void)
{
    if (g_atomClass != 0)
        return g_atomClass;
    // A list box in every respect, of the system's class, registered wide so that its items keep
    // their text whatever the program's character set; global, so that the templates of every
    // module of the process may name it.
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    if (!::GetClassInfoExW(NULL, L"ListBox", &wc))
        return 0;
    g_pfnListBoxProc = wc.lpfnWndProc;
    wc.lpfnWndProc = &DragListBoxClassProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = WC_DRAGLISTBOXW;
    wc.style |= CS_GLOBALCLASS;
    g_atomClass = ::RegisterClassExW(&wc);
    return g_atomClass;
}
