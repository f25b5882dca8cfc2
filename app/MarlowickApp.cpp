#include "MarlowickApp.h"
#include "MarlowickDlg.h"

BEGIN_MESSAGE_MAP(CMarlowickApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CMarlowickApp::CMarlowickApp()
    : CWinApp(NULL)
{
}

CMarlowickApp::~CMarlowickApp()
{
}

// The one application object.
CMarlowickApp theApp;

BOOL CMarlowickApp::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Names the settings location only; the program stores nothing there.
    SetRegistryKey(_T("Local AppWizard-Generated Applications"));

    CMarlowickDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog object ends with this function: nothing may reach it through m_pMainWnd.
    m_pMainWnd = NULL;

    // The dialog has closed: end the program rather than start the message loop.
    return FALSE;
}
