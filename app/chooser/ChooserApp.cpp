// The Choose columns sample: CDragAndDropListBox partnered with another one, two lists that
// give each other their items. The program is the dialog: it ends when the dialog closes, and
// after OK it writes the shown columns, in their order, to its standard output.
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
        const INT_PTR nResult = dlg.DoModal();
        m_pMainWnd = NULL;
        if (nResult == IDOK)
            WriteResult(_T("Shown columns: ") + dlg.GetShownColumnNames() + _T("\r\n"));
        return FALSE;
    }

private:
    // A window program has a standard output only when whoever started it gave it one. The
    // program is ANSI: the line goes out in the ANSI code page.
    static void WriteResult(const CStringA& strLine)
    {
        const HANDLE hOut = ::GetStdHandle(STD_OUTPUT_HANDLE);
        if (hOut == NULL || hOut == INVALID_HANDLE_VALUE)
            return;
        DWORD dwWritten = 0;
        ::WriteFile(hOut, static_cast<LPCSTR>(strLine), static_cast<DWORD>(strLine.GetLength()), &dwWritten, NULL);
    }
};

static CChooserApp theApp;
