// Identifiers of the hostile test program's own dialog template and controls.
#pragma once

// Dialog templates
#define IDD_PARTNER_DIALOG      210   // two lists like the program's, side by side, and OK
#define IDD_EXTENDED_DIALOG     211   // one list of several selections (LBS_EXTENDEDSEL), and OK
#define IDD_EXTENDED_PARTNER_DIALOG 212   // two of them side by side, and OK

// Controls
#define IDC_LEFT_LIST           1200
#define IDC_RIGHT_LIST          1201
