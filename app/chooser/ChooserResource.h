// Resource and control identifiers of the Choose columns sample, in ranges of their own beside
// res/resource.h (the icon comes from there).
#pragma once

// Dialog templates (110-119)
#define IDD_CHOOSER_DIALOG      110

// Controls (1100-1199)
#define IDC_AVAILABLE_LIST      1100
#define IDC_SHOWN_LIST          1101
