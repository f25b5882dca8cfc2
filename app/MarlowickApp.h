// CMarlowickApp: the application object. Its InitInstance runs the main dialog modally and
// returns FALSE, so the program ends when the dialog does.
#pragma once
#include "afxwin.h"

class CMarlowickApp : public CWinApp
{
public:
    CMarlowickApp();
    virtual ~CMarlowickApp();

    DECLARE_MESSAGE_MAP()

public:
    virtual BOOL InitInstance() override;
};

extern CMarlowickApp theApp;
