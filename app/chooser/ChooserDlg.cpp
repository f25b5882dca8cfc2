/*
 * Fills the two partnered lists and mirrors the shown one in m_anShown, so that its order can be
 * read after the list windows are gone. The mirror is set up in OnInitDialog and then follows the
 * shown list's notifications: a move removes and reinserts, a taken column is inserted, a given
 * one is removed. Both lists carry a column's number, counted from 1, as item data, and those
 * numbers are what the mirror stores.
 */
#include "ChooserDlg.h"

namespace
{
    // The columns of a file list: the first three shown at the start.
    const LPCTSTR aszColumns[] = {
        _T("Name"), _T("Size"), _T("Date modified"), _T("Type"), _T("Date created"),
        _T("Date accessed"), _T("Attributes"), _T("Owner"), _T("Authors"), _T("Title"),
        _T("Tags"), _T("Rating"), _T("Comments"), _T("Folder path"),
    };
    const int nColumns = static_cast<int>(sizeof(aszColumns) / sizeof(aszColumns[0]));
    // Must stay within nMaxColumns: OnInitDialog writes this many entries to m_anShown without a
    // bounds check.
    const int nShownAtStart = 3;
    // The column every file list shows: its number, which travels with it as item data.
    const DWORD_PTR dwNameColumn = 1;
}

BEGIN_MESSAGE_MAP(CChooserDlg, CDialog)
    ON_NOTIFY(DDLN_CANDROP, IDC_AVAILABLE_LIST, OnCanDropAvailable)
    ON_NOTIFY(DDLN_MOVED, IDC_SHOWN_LIST, OnShownMoved)
    ON_NOTIFY(DDLN_TAKEN, IDC_SHOWN_LIST, OnShownTaken)
    ON_NOTIFY(DDLN_GIVEN, IDC_SHOWN_LIST, OnShownGiven)
END_MESSAGE_MAP()

CChooserDlg::CChooserDlg(CWnd* pParent)
    : CDialog(CChooserDlg::IDD, pParent), m_anShown(), m_nShown(0)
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

    m_nShown = 0;
    for (int n = 0; n < nColumns; ++n)
    {
        CDragAndDropListBox& wndList = n < nShownAtStart ? m_wndShown : m_wndAvailable;
        // The row comes from AddString because n counts across both lists: "Type", n = 3, is the
        // first string added to the available list, yet carries number 4.
        const int nIndex = wndList.AddString(aszColumns[n]);
        // The column's number travels with it.
        wndList.SetItemData(nIndex, static_cast<DWORD_PTR>(n) + 1);
        if (n < nShownAtStart)
            m_anShown[m_nShown++] = n + 1;
    }
    m_wndAvailable.SetSel(0, TRUE);
    m_wndShown.SetSel(0, TRUE);
    return TRUE;
}

void CChooserDlg::OnCanDropAvailable(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    // "Name" stays shown: no drop or key takes it to the available columns.
    const NMDRAGLISTBOX* pnm = reinterpret_cast<const NMDRAGLISTBOX*>(pNotifyStruct);
    // One match marks the whole notification, so "Name" dragged within a group holds back the
    // entire group.
    for (int i = 0; i < pnm->cItems; ++i)
    {
        if (pnm->pdwItemData[i] == dwNameColumn)
            *pResult = 1;
    }
}

// Relies on piItems being in ascending order. With columns 1, 2, 3 shown and rows 0 and 2 leaving,
// row 2 goes first, then row 0, and column 2 remains.
void CChooserDlg::RemoveShown(const NMDRAGLISTBOX& nm)
{
    // From the last to the first, so that the indexes still name the same columns.
    for (int i = nm.cItems - 1; i >= 0; --i)
    {
        const int nAt = nm.piItems[i];
        if (nAt < 0 || nAt >= m_nShown)
            continue;
        for (int j = nAt + 1; j < m_nShown; ++j)
            m_anShown[j - 1] = m_anShown[j];
        --m_nShown;
    }
}

void CChooserDlg::InsertShown(const NMDRAGLISTBOX& nm)
{
    // A target outside the kept order means the end of it.
    const int nAt = nm.iTarget < 0 || nm.iTarget > m_nShown ? m_nShown : nm.iTarget;
    // Clips the group to the room left in the array: with 30 columns held and 5 arriving, 2 are
    // inserted.
    const int nCount = m_nShown + nm.cItems <= nMaxColumns ? nm.cItems : nMaxColumns - m_nShown;
    // Shifts from the end backwards, so no entry is overwritten before it has been copied.
    for (int j = m_nShown - 1; j >= nAt; --j)
        m_anShown[j + nCount] = m_anShown[j];
    for (int i = 0; i < nCount; ++i)
        m_anShown[nAt + i] = static_cast<int>(nm.pdwItemData[i]);
    m_nShown += nCount;
}

void CChooserDlg::OnShownMoved(NMHDR* pNotifyStruct, LRESULT* /*pResult*/)
{
    const NMDRAGLISTBOX& nm = *reinterpret_cast<const NMDRAGLISTBOX*>(pNotifyStruct);
    // Removal comes first, so iTarget is read as a place among the rows that stayed. Moving "Name"
    // to the end of 1, 2, 3 leaves 2, 3; target 2 then gives 2, 3, 1.
    RemoveShown(nm);
    InsertShown(nm);
}

void CChooserDlg::OnShownTaken(NMHDR* pNotifyStruct, LRESULT* /*pResult*/)
{
    InsertShown(*reinterpret_cast<const NMDRAGLISTBOX*>(pNotifyStruct));
}

void CChooserDlg::OnShownGiven(NMHDR* pNotifyStruct, LRESULT* /*pResult*/)
{
    RemoveShown(*reinterpret_cast<const NMDRAGLISTBOX*>(pNotifyStruct));
}

int CChooserDlg::GetShownColumns(int* pnColumns, int nMax) const
{
    const int nCount = m_nShown < nMax ? m_nShown : nMax;
    for (int i = 0; i < nCount; ++i)
        pnColumns[i] = m_anShown[i];
    return nCount;
}

CString CChooserDlg::GetShownColumnNames() const
{
    CString strNames;
    for (int i = 0; i < m_nShown; ++i)
    {
        if (i > 0)
            strNames += _T(", ");
        // Numbers start at 1 and the table at 0; the range check keeps the lookup inside the
        // table.
        if (m_anShown[i] >= 1 && m_anShown[i] <= nColumns)
            strNames += aszColumns[m_anShown[i] - 1];
    }
    return strNames;
}
