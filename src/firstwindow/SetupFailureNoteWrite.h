// firstwindow.exe --note, the write: one stamped line appended to errors.log
// in the start folder through util/SafeWrite (in an elevated run never
// through a link: a refused name leaves the line in a new file of its own
// beside it, "errors-1.log" and on).
#ifndef TAVRIX_FIRSTWINDOW_SETUPFAILURENOTEWRITE_H
#define TAVRIX_FIRSTWINDOW_SETUPFAILURENOTEWRITE_H

#include "firstwindow/SetupFailureNote.h"

// NoteWritten, or NoteNotWritten when the folder has no name in the code
// page (nor a short one) or nothing could be opened safely.
int writeSetupFailureNote(const SetupFailureNote &note);

#endif
