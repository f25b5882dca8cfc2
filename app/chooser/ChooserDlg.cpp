#include "ChooserDlg.h"

namespace
{
    // The columns of a file list: the first three shown at the start.
    const LPCTSTR aszColumns[] = {
        _T("Name"), _T("Size"), _T("Date modified"), _T("Type"), _T("Date created"),
        _T("Date accessed"), _T("Attributes"), _T("Owner"), _T("Authors"), _T("Title"),
        _T("Tags"), _T("Rating"), _T("Comments"), _T("Folder path"),
    };
    const int nShownAtStart = 3;
}

CChooserDlg::CChooserDlg(CWnd* pParent)
    : CDialog(CChooserDlg::IDD, pParent)
{
}

CChooserDlg::~CChooserDlg()
{
}

void CChooserDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_AVAILABLE_LIST, m_wndAvailable);
    DDX_Control(pDX, IDC_SHOWN_LIST, m_wndShown);
}

BOOL CChooserDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Columns go both ways.
    m_wndAvailable.AddPartner(m_wndShown);

    const int nColumns = static_cast<int>(sizeof(aszColumns) / sizeof(aszColumns[0]));
    for (int n = 0; n < nColumns; ++n)
    {
        CDragAndDropListBox& wndList = n < nShownAtStart ? m_wndShown : m_wndAvailable;
        const int nIndex = wndList.AddString(aszColumns[n]);
        // The column's number travels with it.
        wndList.SetItemData(nIndex, static_cast<DWORD_PTR>(n) + 1);
    }
    m_wndAvailable.SetCurSel(0);
    m_wndShown.SetCurSel(0);
    return TRUE;
}
