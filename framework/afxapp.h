// Classes in this file: CWinApp; the entry routine AfxWinMain and the program-wide accessors.
#pragma once
#include "afxwnd.h"

class COccManager;   // hosting of ActiveX controls; this framework hosts none

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // The one application object of the program; lpszAppName NULL: the program file's name.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCTSTR m_pszAppName;
    LPCTSTR m_pszRegistryKey;    // the company key under HKEY_CURRENT_USER\Software, or NULL
    LPCTSTR m_pszProfileName;
    CWnd* m_pMainWnd;

    virtual BOOL InitApplication();
    // FALSE: the program ends without running a message loop of its own.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // Names the per-user registry as the place of the profile settings. It only records the
    // names: no key is created until a setting is written.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    afx_msg void OnHelp();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;

    friend int AFXAPI AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR, int);
};

CWinApp* AFXAPI AfxGetApp();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();

// Enables the hosting of ActiveX controls in dialogs; NULL selects the default manager.
void AFXAPI AfxEnableControlContainer(COccManager* pOccManager = NULL);

// The program's entry routine: InitInstance once on the application object, then its message
// loop only if InitInstance returned TRUE.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine,
                      int nCmdShow);
