// CTopLevelWatch: while a drag lasts, watches the list's top-level window for being minimised or
// hidden. Nothing reaches the list itself then (under Wine it even keeps the capture and the
// focus), so the drag would go on out of sight. The watch subclasses the top-level window for
// the drag's duration only, with the common controls' SetWindowSubclass (which stacks safely
// with other subclasses and is removed from anywhere in the chain), and when the window goes out
// of sight sends the list WM_CANCELMODE, the system's own message for ending a capture: the
// list's default processing lets the capture go, and the drag ends as a lost capture ends it.
//
// Owned by CDragAndDropListBox: started when a drag takes the capture, stopped at its end.
#pragma once
#include "afxwin.h"

class CTopLevelWatch
{
public:
    explicit CTopLevelWatch(CWnd& list);
    ~CTopLevelWatch() { Stop(); }

    // Watches the list's top-level window until Stop(). Does nothing for a list that is a
    // top-level window itself, or one whose top-level window another thread owns.
    void Start();
    void Stop();

private:
    static LRESULT CALLBACK WatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR uIdSubclass, DWORD_PTR dwRefData);

    CWnd& m_list;
    HWND m_hTopLevel;   // the window watched; NULL: none

    CTopLevelWatch(const CTopLevelWatch&);
    CTopLevelWatch& operator=(const CTopLevelWatch&);
};
