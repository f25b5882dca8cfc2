#include "afxapp.h"

namespace
{
    CWinApp* g_pApp = NULL;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(NULL), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL), m_pszAppName(NULL),
      m_pszRegistryKey(NULL), m_pszProfileName(NULL), m_pMainWnd(NULL),
      m_strAppName(lpszAppName)
{
    ASSERT(g_pApp == NULL);   // a program has one application object
    g_pApp = this;
    if (lpszAppName != NULL)
        m_pszAppName = m_strAppName;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    MSG msg;
    while (::GetMessage(&msg, NULL, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    ASSERT(lpszRegistryKey != NULL);
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::OnHelp()
{
    // The Help command: this framework has no help engine, so there is nothing to open.
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return g_pApp != NULL && g_pApp->m_hInstance != NULL ? g_pApp->m_hInstance
                                                         : ::GetModuleHandle(NULL);
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    // The program's resources are in its own file.
    return AfxGetInstanceHandle();
}

void AFXAPI AfxEnableControlContainer(COccManager* /*pOccManager*/)
{
    // Dialogs here hold only standard controls; there is nothing to enable.
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPTSTR lpCmdLine,
                      int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    ASSERT(pApp != NULL);
    if (pApp == NULL)
        return -1;

    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    if (pApp->m_pszAppName == NULL)
    {
        // No name given: the program file's base name, "Marlowick" for Marlowick.exe.
        TCHAR szPath[MAX_PATH] = _T("");
        ::GetModuleFileName(hInstance, szPath, MAX_PATH);
        // CharNext steps over double-byte characters, whose second byte may look like '\\'.
        TCHAR* pszName = szPath;
        TCHAR* pszExt = NULL;
        for (TCHAR* psz = szPath; *psz != _T('\0'); psz = ::CharNext(psz))
        {
            if (*psz == _T('\\'))
            {
                pszName = psz + 1;
                pszExt = NULL;
            }
            else if (*psz == _T('.'))
            {
                pszExt = psz;
            }
        }
        if (pszExt != NULL)
            *pszExt = _T('\0');
        pApp->m_strAppName = pszName;
        pApp->m_pszAppName = pApp->m_strAppName;
    }

    if (!pApp->InitApplication())
        return pApp->ExitInstance();
    if (!pApp->InitInstance())
    {
        // No loop of our own: the program ends here.
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
