// firstwindow.exe --take: writes one file carried in the setup program's
// payload (see SetupPayload.h) into the unpack folder, and proves it whole
// by its SHA-256 while it writes.
#ifndef TAVRIX_FIRSTWINDOW_PAYLOADTAKE_H
#define TAVRIX_FIRSTWINDOW_PAYLOADTAKE_H

#include "firstwindow/SetupPayload.h"

// Writes the file (a new one: an existing target is never written over)
// and returns a PayloadTakeResult. On any failure the target is gone.
int takePayload(const PayloadTake &take);

#endif
