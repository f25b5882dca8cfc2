// Identifiers of the gesture test program's dialog templates and controls.
#pragma once

#define IDD_GESTURE_PAIR        240   // two lists of one selection, side by side
#define IDD_GESTURE_EXTENDED    241   // the same, of several selections (LBS_EXTENDEDSEL)
#define IDD_GESTURE_OWNERDRAWN  242   // the same, owner drawn with strings

#define IDC_GESTURE_LEFT        1230
#define IDC_GESTURE_RIGHT       1231
