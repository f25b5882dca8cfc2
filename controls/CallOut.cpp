#include "CallOut.h"

void CCallOutChain::EndAll()
{
    for (CCallOut* pCallOut = m_pInnermost; pCallOut != NULL; pCallOut = pCallOut->m_pOuter)
        pCallOut->m_bAlive = FALSE;
    m_pInnermost = NULL;
}

CCallOut::CCallOut(CCallOutChain& chain, const CWnd& wnd)
    : m_pChain(&chain), m_pWnd(&wnd), m_hWnd(wnd.m_hWnd), m_bAlive(TRUE), m_pOuter(chain.m_pInnermost)
{
    chain.m_pInnermost = this;
}

CCallOut::~CCallOut()
{
    // Call outs nest: this is the innermost one, unless the chain has let go of them all (and
    // may be gone with its object).
    if (m_bAlive)
        m_pChain->m_pInnermost = m_pOuter;
}

BOOL CCallOut::IsAlive() const
{
    // m_pWnd is read only while the chain says its object exists.
    return m_bAlive && m_pWnd->m_hWnd == m_hWnd && ::IsWindow(m_hWnd);
}
