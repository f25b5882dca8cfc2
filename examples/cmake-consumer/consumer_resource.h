// Identifiers of the consumer example's dialog, shared by Todo.exe and TodoC.exe.
#pragma once

#define IDD_TODO            100
#define IDC_TASKS           1000
#define IDC_STATUS          1001
