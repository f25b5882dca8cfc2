#include "afxdlg.h"
#include "afxapp.h"

// ---------------------------------------------------------------------------------------------
// Dialog data exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
    ASSERT(pDlgWnd != NULL);
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    ASSERT(::IsWindow(m_pDlgWnd->m_hWnd));
    return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
}

void CDataExchange::Fail()
{
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    // A template without this control, or a control attached twice, is a programmer error:
    // reported with the id, and the exchange fails rather than leave the member unattached.
    const HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl != NULL && rControl.SubclassWindow(hWndCtrl))
        return;
#ifndef NDEBUG
    char szReport[96];
    wsprintfA(szReport, hWndCtrl == NULL ? "DDX_Control: the dialog has no control with id %d"
                                         : "DDX_Control: control id %d is attached already", nIDC);
    AfxAssertFailedLine(__FILE__, __LINE__, szReport);
#endif
    pDX->Fail();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    ASSERT(::IsWindow(m_hWnd));
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (CUserException* e)   // NOLINT(misc-throw-by-value-catch-by-reference): thrown by pointer, ended by Delete()
    {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Once subclassed, every message reaches the CDialog through AfxWndProc before the dialog
    // manager calls this procedure; it then asks for the manager's own default processing.
    if (nMsg != WM_INITDIALOG || CWnd::FromHandlePermanent(hWnd) != NULL)
        return FALSE;
    CDialog* pDialog = reinterpret_cast<CDialog*>(lParam);
    if (pDialog == NULL || !pDialog->SubclassWindow(hWnd))
        return FALSE;
    return AfxCallWndProc(pDialog, hWnd, WM_INITDIALOG, wParam, lParam);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)),
      m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
}

HWND CDialog::GetParentHwnd() const
{
    return m_pParentWnd != NULL ? m_pParentWnd->GetSafeHwnd() : NULL;
}

INT_PTR CDialog::DoModal()
{
    ASSERT(m_hWnd == NULL);
    return ::DialogBoxParam(AfxGetResourceHandle(), m_lpszTemplateName, GetParentHwnd(),
                             &AfxDlgProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    ASSERT(m_hWnd == NULL);
    m_nIDHelp = nIDTemplate;
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_pParentWnd = pParentWnd;
    HWND hWnd = ::CreateDialogParam(AfxGetResourceHandle(), m_lpszTemplateName, GetParentHwnd(),
                                     &AfxDlgProc, reinterpret_cast<LPARAM>(this));
    return hWnd != NULL;
}

void CDialog::EndDialog(int nResult)
{
    ASSERT(::IsWindow(m_hWnd));
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode)
{
    if (CWnd::OnCmdMsg(nID, nCode))
        return TRUE;
    // Commands the dialog does not handle go on to the application object.
    CWinApp* pApp = AfxGetApp();
    return nCode == 0 && pApp != NULL && pApp->OnCmdMsg(nID, nCode);
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
