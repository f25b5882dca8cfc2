// Every resource and control identifier of the program, in ranges, each once. The control's
// own timers are its own (controls/DragListBoxIds.h).
#pragma once

// Dialog templates (100-199)
#define IDD_MAIN_DIALOG         102

// Icons and other program resources (128-199)
#define IDR_MAINFRAME           128

// Controls (1000-1999); IDC_STATIC marks labels the program never addresses
#define IDC_STATIC              (-1)
#define IDC_ITEM_LIST           1000
#define IDC_SELECTED_ITEM       1001

