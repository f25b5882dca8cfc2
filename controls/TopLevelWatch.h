// CTopLevelWatch: while a drag lasts, watches the list's top-level window for being minimised or
// hidden. Nothing reaches the list itself then (under Wine it even keeps the capture and the
// focus), so the drag would go on out of sight. The watch subclasses the top-level window for
// the drag's duration only and, when the window goes out of sight, sends the list WM_CANCELMODE,
// the system's own message for ending a capture: the list's default processing lets the capture
// go, and the drag ends as a lost capture ends it.
//
// The subclass is the watch's own, found in a list in the process: the common controls'
// SetWindowSubclass finds its chain through a window property on every message, which under
// Wine is a call to the server, and a drag sends the parent a message at every new place. It
// stacks with other subclasses as any window procedure does: taken out at the end of the drag
// when it is still on top of the chain, otherwise left in place, passing every message on, until
// the window is destroyed or a later drag takes it up again.
//
// Owned by CDragAndDropListBox: started when a drag takes the capture, stopped at its end. One
// GUI thread, as the framework.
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
    static LRESULT CALLBACK WatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The watched window has ended: the drag goes on unwatched.
    void WindowGone() { m_hTopLevel = NULL; }

    CWnd& m_list;
    HWND m_hTopLevel;   // the window watched; NULL: none

    CTopLevelWatch(const CTopLevelWatch&);
    CTopLevelWatch& operator=(const CTopLevelWatch&);
};
