// A program of another project on the package: a CWinApp, a dialog with a CDragAndDropListBox
// and a handler of its notifications, linked to Marlowick::DragListBox alone (the framework and
// its WinMain come with it).
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "Tally.h"
#include "consumer_resource.h"

class CTodoDlg : public CDialog
{
public:
    CTodoDlg() : CDialog(IDD_TODO) {}

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TASKS, m_wndTasks);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        static const LPCTSTR tasks[] = { _T("Water the plants"), _T("Post the letter"), _T("Mend the fence"),
                                         _T("Call the plumber"), _T("Pay the rent"), _T("Sort the shed") };
        for (LPCTSTR task : tasks)
            m_wndTasks.AddString(task);
        return TRUE;
    }

    afx_msg void OnMoved(NMHDR* pNotifyStruct, LRESULT* /*pResult*/)
    {
        const NMDRAGLISTBOX* pnm = reinterpret_cast<const NMDRAGLISTBOX*>(pNotifyStruct);
        m_moves.Add();
        CString strText;
        strText.Format(_T("Moved %d to %d (%d moves)"), pnm->iItem, pnm->iTarget, m_moves.Count());
        SetDlgItemText(m_hWnd, IDC_STATUS, strText);
    }

    CDragAndDropListBox m_wndTasks;
    CTally m_moves;
};

BEGIN_MESSAGE_MAP(CTodoDlg, CDialog)
    ON_NOTIFY(DDLN_MOVED, IDC_TASKS, OnMoved)
END_MESSAGE_MAP()

class CTodoApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        InitCommonControls();
        CWinApp::InitInstance();
        CTodoDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = NULL;
        return FALSE;
    }
};

CTodoApp theApp;
