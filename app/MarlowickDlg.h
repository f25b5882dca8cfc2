// CMarlowickDlg: the main dialog. A reorderable list of fifty items and a label that shows the
// selected item's text.
#pragma once
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "resource.h"

class CMarlowickDlg : public CDialog
{
public:
    explicit CMarlowickDlg(CWnd* pParent = NULL);
    virtual ~CMarlowickDlg();

    enum { IDD = IDD_MAIN_DIALOG };

protected:
    DECLARE_MESSAGE_MAP()

    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    afx_msg void OnSelChangeList();

    CDragAndDropListBox m_wndList;
    CStatic m_wndSelected;
};
