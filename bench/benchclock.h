// The clock and the median the benchmark programs share, in one include.
#pragma once
#include "support/clock.h"
#include "support/stats.h"
