// Identifiers of the hostile test program's own dialog template and controls.
#pragma once

// Dialog templates
#define IDD_PARTNER_DIALOG      210   // two lists like the program's, side by side, and OK

// Controls
#define IDC_LEFT_LIST           1200
#define IDC_RIGHT_LIST          1201
