// Identifiers of the framework test program's own dialog templates and controls.
#pragma once

// Dialog templates
#define IDD_TEST_DIALOG         200   // a list like the program's, a canvas, a label, buttons
#define IDD_TEST_MISSING        299   // no template has this id

// The program's manifest, activated by the tests that need common controls 6
#define IDR_TEST_COMCTL6_MANIFEST 201

// Controls
#define IDC_TEST_LIST           1100
#define IDC_TEST_CANVAS         1101
#define IDC_TEST_LABEL          1102
#define IDC_TEST_APPLY          1103
#define IDC_TEST_SHORTLIST      1104
// List boxes the tests make themselves in the dialog, beside the template's
#define IDC_TEST_MADE_LIST      1105
#define IDC_TEST_PLAIN_LIST     1106

// Commands that only the test application object handles
#define ID_TEST_APP_COMMAND     0x8100
#define ID_TEST_UNHANDLED       0x8101
