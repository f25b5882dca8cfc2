/*
 * Clamps a pointer's distance to a band, which sets period and rate.
 */
#include "AutoScrollLaw.h"

int AutoScrollBand(int nDistance, int nItemHeight)
{
    // Avoids dividing by zero.
    if (nItemHeight < 1)
        nItemHeight = 1;
    if (nDistance < 0)
        nDistance = 0;
    const int nBand = nDistance / nItemHeight;
    return nBand < nAutoScrollFarthestBand ? nBand : nAutoScrollFarthestBand;
}

int AutoScrollPeriod(int nBand)
{
    // Height 1 merely clamps the band: 300 becomes 249, so the period is 1, never 0.
    return nAutoScrollBasePeriod / (AutoScrollBand(nBand, 1) + 1);
}

int AutoScrollItemsPerSecond(int nBand)
{
    return (AutoScrollBand(nBand, 1) + 1) * (1000 / nAutoScrollBasePeriod);
}
