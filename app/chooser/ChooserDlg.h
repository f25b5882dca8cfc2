// CChooserDlg: the Choose columns dialog. Two partnered lists of several selections: columns
// dragged from one into a place of the other, or moved with Alt+Left and Alt+Right, change
// sides; each list reorders its own columns as the main dialog's list does. "Name" never leaves
// the shown columns, as every file list's column chooser keeps it; it can still move among them.
// The dialog keeps the shown columns' order from the lists' notifications alone, and OK returns
// it (GetShownColumns).
#pragma once
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "ChooserResource.h"

class CChooserDlg : public CDialog
{
public:
    explicit CChooserDlg(CWnd* pParent = NULL);
    virtual ~CChooserDlg();

    enum { IDD = IDD_CHOOSER_DIALOG };
    enum { nMaxColumns = 32 };

    // The shown columns' numbers (1 for "Name"), in their order, as the dialog has kept them;
    // after OK, as they were when it was pressed. Returns how many.
    int GetShownColumns(int* pnColumns, int nMax) const;
    // Their names, joined with ", ".
    CString GetShownColumnNames() const;

protected:
    DECLARE_MESSAGE_MAP()
    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    afx_msg void OnCanDropAvailable(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnShownMoved(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnShownTaken(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnShownGiven(NMHDR* pNotifyStruct, LRESULT* pResult);

    CDragAndDropListBox m_wndAvailable;
    CDragAndDropListBox m_wndShown;

private:
    void RemoveShown(const NMDRAGLISTBOX& nm);
    void InsertShown(const NMDRAGLISTBOX& nm);

    int m_anShown[nMaxColumns];   // column numbers, in the shown order
    int m_nShown;
};
