#include "Tally.h"
