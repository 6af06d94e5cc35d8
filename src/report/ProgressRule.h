// How far a bar goes: the one rule of the first window's bar and the status
// window's. Platform-free.
#ifndef TAVRIX_REPORT_PROGRESSRULE_H
#define TAVRIX_REPORT_PROGRESSRULE_H

// The bar's length in thousandths for done of total bytes: 0 for no total,
// never more than 1000.
unsigned progressPermille(unsigned long long done, unsigned long long total);

#endif
