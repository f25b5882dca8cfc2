// CCallOut, CCallOutChain: a guard around any call that may run code the control does not own
// (a parent's notification handler, or the list box's own processing that sends one). That code
// may do anything a dialog does, up to destroying the window or freeing the control. Each
// control keeps one chain of the call outs under way on it; the end of its window and its
// destructor end them all, so that the caller can tell whether to go on even when the object
// itself is gone by then.
//
// Owned by the control (the chain is a member); any unit that calls out on the control's behalf
// takes a CCallOut on that chain for the duration and asks IsAlive() afterwards.
#pragma once
#include "afxwin.h"

class CCallOut;

class CCallOutChain
{
public:
    CCallOutChain() : m_pInnermost(NULL) {}
    ~CCallOutChain() { EndAll(); }
    // Every call out under way learns that its object or window has ended.
    void EndAll();

private:
    friend class CCallOut;
    CCallOut* m_pInnermost;   // NULL: none under way

    CCallOutChain(const CCallOutChain&);
    CCallOutChain& operator=(const CCallOutChain&);
};

class CCallOut
{
public:
    CCallOut(CCallOutChain& chain, const CWnd& wnd);
    ~CCallOut();
    // The object still exists and is still attached to the same, existing window.
    BOOL IsAlive() const;

private:
    friend class CCallOutChain;
    CCallOutChain* m_pChain;
    const CWnd* m_pWnd;
    HWND m_hWnd;
    BOOL m_bAlive;
    CCallOut* m_pOuter;

    CCallOut(const CCallOut&);
    CCallOut& operator=(const CCallOut&);
};
