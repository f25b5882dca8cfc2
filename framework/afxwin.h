// The framework in one include: what a program's sources include.
#pragma once
#include "afxdefs.h"
#include "afxobj.h"
#include "afxstr.h"
#include "afxgeom.h"
#include "afxmsg.h"
#include "afxwnd.h"
#include "afxgdi.h"
#include "afxctl.h"
#include "afxdlg.h"
#include "afxapp.h"
#include "afxres.h"
#include <commctrl.h>
