// Identifiers of the list styles test program's dialog template. Its lists are made at run time,
// one pair for each style.
#pragma once

#define IDD_STYLES_DIALOG       240   // room for two lists side by side

#define IDC_STYLES_LEFT         1240
#define IDC_STYLES_RIGHT        1241
