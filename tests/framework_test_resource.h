// Identifiers of the framework test program's own dialog templates and controls.
#pragma once

// Dialog templates
#define IDD_TEST_DIALOG         200   // a list like the program's, a canvas, a label, buttons
#define IDD_TEST_MISSING        299   // no template has this id

// Controls
#define IDC_TEST_LIST           1100
#define IDC_TEST_CANVAS         1101
#define IDC_TEST_LABEL          1102
#define IDC_TEST_APPLY          1103
#define IDC_TEST_SHORTLIST      1104

// Commands that only the test application object handles
#define ID_TEST_APP_COMMAND     0x8100
#define ID_TEST_UNHANDLED       0x8101
