// Classes in this file: CDialog, CDataExchange; DDX_Control.
// A dialog's window comes from the dialog manager; it is subclassed at WM_INITDIALOG, so from
// then on its messages take the same road as every other attached window's.
#pragma once
#include "afxwnd.h"

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;   // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;

    // The dialog's control with this id (NULL if there is none).
    HWND PrepareCtrl(int nIDC);
    // Ends the exchange: UpdateData returns FALSE.
    [[noreturn]] void Fail();
};

// Attaches rControl to the dialog's control nIDC (once), so that rControl's class handles
// that control's messages. No such control, or one that cannot be attached, fails the exchange.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    // Creates the window from the template, runs the modal loop until the dialog ends,
    // destroys the window; returns the end code, or -1 when the window cannot be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; it runs in the caller's message loop.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    void EndDialog(int nResult);

    // Runs DoDataExchange (members attached to their controls); TRUE: the dialog manager
    // gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    virtual BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    UINT m_nIDHelp;
    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

    virtual void OnOK();
    virtual void OnCancel();

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    HWND GetParentHwnd() const;
};

// The dialog procedure of every framework dialog: at WM_INITDIALOG it subclasses the window
// for the CDialog passed as the creation parameter; afterwards it leaves everything to the
// dialog manager's default processing.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
