// Identifiers of the partner tests' own dialog template.
#pragma once

#define IDD_PARTNERS_DIALOG     230   // the Choose columns layout, lists of one selection
