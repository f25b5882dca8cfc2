// The Choose columns sample: CDragAndDropListBox partnered with another one, two lists that
// give each other their items. The program is the dialog: it ends when the dialog closes.
#include "afxwin.h"
#include "ChooserDlg.h"

class CChooserApp : public CWinApp
{
public:
    CChooserApp() : CWinApp(NULL) {}

    virtual BOOL InitInstance() override
    {
        InitCommonControls();
        CWinApp::InitInstance();
        CChooserDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = NULL;
        return FALSE;
    }
};

static CChooserApp theApp;
