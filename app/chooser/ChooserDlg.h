// CChooserDlg: the Choose columns dialog. Two partnered lists: a column dragged from one into a
// place of the other, or moved with Alt+Left and Alt+Right, changes sides; each list reorders
// its own columns as the main dialog's list does.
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

protected:
    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    CDragAndDropListBox m_wndAvailable;
    CDragAndDropListBox m_wndShown;
};
