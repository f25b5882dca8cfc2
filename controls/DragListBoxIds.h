// The identifiers CDragAndDropListBox uses on its own window, in a range of their own so that
// the control goes into another program without that program's resource header.
#pragma once

// Timers of the control's own window (100-199): the auto-scroll's two directions.
#define IDT_SCROLL_DOWN         100
#define IDT_SCROLL_UP           101
