/*
 * Fills the list once at start-up, then copies the selected row's text into the label whenever the
 * list reports a selection change.
 */
#include "MarlowickDlg.h"

BEGIN_MESSAGE_MAP(CMarlowickDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_LBN_SELCHANGE(IDC_ITEM_LIST, OnSelChangeList)
END_MESSAGE_MAP()

CMarlowickDlg::CMarlowickDlg(CWnd* pParent)
    : CDialog(CMarlowickDlg::IDD, pParent)
{
}

CMarlowickDlg::~CMarlowickDlg()
{
}

void CMarlowickDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_ITEM_LIST, m_wndList);
    DDX_Control(pDX, IDC_SELECTED_ITEM, m_wndSelected);
}

BOOL CMarlowickDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches both members to their controls; AddString
    // and SetWindowText need those windows.
    CDialog::OnInitDialog();

    for (int n = 1; n <= 50; ++n)
    {
        CString strItem;
        strItem.Format(_T("Item %d"), n);
        m_wndList.AddString(strItem);
    }
    // Adding strings selects nothing, so the label starts with the same text OnSelChangeList shows
    // for an empty selection.
    m_wndSelected.SetWindowText(_T("None"));

    // The focus goes to the first tab stop, the OK button.
    return TRUE;
}

void CMarlowickDlg::OnSelChangeList()
{
    const int nSelected = m_wndList.GetCurSel();
    if (nSelected == LB_ERR)
    {
        // The list can announce a change that leaves nothing selected.
        m_wndSelected.SetWindowText(_T("None"));
        return;
    }
    CString strItem;
    m_wndList.GetText(nSelected, strItem);
    m_wndSelected.SetWindowText(strItem);
}
