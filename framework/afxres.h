// Command identifiers the framework itself defines; resource scripts include this file.
#pragma once

#ifndef ID_HELP
#define ID_HELP 0xE146
#endif
