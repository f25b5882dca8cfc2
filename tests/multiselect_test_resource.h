// Identifiers of the multiple-selection test program's dialog template and controls.
#pragma once

#define IDD_MULTISELECT_DIALOG  220   // two lists of several selections, side by side

#define IDC_EXTENDED_LEFT       1210
#define IDC_EXTENDED_RIGHT      1211
