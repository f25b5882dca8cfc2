/* Identifiers of the plain C example's dialog. */
#pragma once

#define IDD_PLAYLIST        100
#define IDC_LIBRARY         1100   /* a WC_DRAGLISTBOX of the template */
#define IDC_PLAYLIST        1101   /* a plain LISTBOX, attached in WM_INITDIALOG */
#define IDC_STATUS          1102   /* what the lists last told the dialog */
