// The auto-scroll law: how fast a list scrolls by itself while a drag's pointer is beyond its
// top or bottom edge. A plain function of the distance, shared by the control, its tests and the
// benchmarks, so that nobody writes the figures down twice.
//
// Band n is the number of whole item heights the pointer is beyond the edge (the first row
// outside the list is band 0). The list steps one item every nAutoScrollBasePeriod / (n + 1) ms,
// that is (n + 1) * 4 items a second; from band nAutoScrollFarthestBand on the rate stays.
#pragma once

enum
{
    nAutoScrollBasePeriod = 250,     // ms between steps in band 0
    nAutoScrollFarthestBand = 249,   // bands beyond this one scroll at its rate
};

// The band of a pointer nDistance pixels beyond the edge (0: the first row outside), measured in
// items nItemHeight pixels high (at least 1).
int AutoScrollBand(int nDistance, int nItemHeight);
// The period in ms that band nBand asks for (1 from the farthest band on).
int AutoScrollPeriod(int nBand);
// The items a second that band nBand asks for.
int AutoScrollItemsPerSecond(int nBand);
