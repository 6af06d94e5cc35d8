#include "report/ProgressRule.h"

unsigned progressPermille(unsigned long long done, unsigned long long total)
{
    if (total == 0)
        return 0;
    if (done >= total)
        return 1000;
    // done < total: done / (total / 1000 + 1) stays below 1000 without overflow
    if (total > 18000000000000000ULL)
        return (unsigned)(done / (total / 1000 + 1));
    return (unsigned)(done * 1000 / total);
}
