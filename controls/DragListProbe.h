// CDragListProbe: whether another mechanism already drags a list: the platform's own drag list
// (MakeDragList), which, on a press that reaches it, asks the list's parent with the registered
// message DRAGLISTMSGSTRING (DL_BEGINDRAG) whether to begin. Such a list is left to it. While a
// probe lives, the messages sent on this thread are watched for that question about the list
// (a WH_CALLWNDPROC hook, dear under Wine: a probe is made around one press only, the first a
// window gets). One GUI thread, as the framework.
#pragma once
#include "afxwin.h"

class CDragListProbe
{
public:
    explicit CDragListProbe(HWND hList);
    ~CDragListProbe();
    // The drag list asked the parent about a press on the list.
    BOOL IsDragList() const { return m_bAsked; }

private:
    static LRESULT CALLBACK WatchProc(int nCode, WPARAM wParam, LPARAM lParam);

    HWND m_hList;
    HHOOK m_hHook;
    BOOL m_bAsked;
    CDragListProbe* m_pOuter;   // a probe around a nested press

    CDragListProbe(const CDragListProbe&);
    CDragListProbe& operator=(const CDragListProbe&);
};
