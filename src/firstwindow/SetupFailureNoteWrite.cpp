#include "firstwindow/SetupFailureNoteWrite.h"

#include "util/platform.h"

#include <stdio.h>

#include "package/PackageFileNames.h"
#include "util/SafeWrite.h"
#include "util/text.h"

enum { NoteCapacity = SafeWritePathCapacity };

// a piece of the command line as its own string; false when it does not fit
static bool wideCopy(const NoteText &text, wchar_t *out, size_t capacity)
{
    if (text.length >= capacity)
        return false;
    for (size_t i = 0; i < text.length; i++)
        out[i] = text.text[i];
    out[text.length] = 0;
    return true;
}

// the folder's name in the code page, its short form when the long one
// does not survive it; false when neither does
static bool folderInCodePage(const wchar_t *folder, char *out, int capacity)
{
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, folder, -1, out, capacity, NULL, &lossy) > 0 && !lossy)
        return true;
    wchar_t shortName[NoteCapacity];
    DWORD length = GetShortPathNameW(folder, shortName, NoteCapacity);
    if (length == 0 || length >= NoteCapacity)
        return false;
    lossy = FALSE;
    return WideCharToMultiByte(CP_ACP, 0, shortName, -1, out, capacity, NULL, &lossy) > 0 && !lossy;
}

int writeSetupFailureNote(const SetupFailureNote &note)
{
    wchar_t folderWide[NoteCapacity], lineWide[NoteCapacity];
    char folder[NoteCapacity], line[NoteCapacity];
    if (!wideCopy(note.startFolder, folderWide, NoteCapacity) || !wideCopy(note.line, lineWide, NoteCapacity))
        return NoteNotWritten;
    if (!folderInCodePage(folderWide, folder, NoteCapacity))
        return NoteNotWritten;
    // the text as well as the code page has it (a best fit for the rest)
    if (WideCharToMultiByte(CP_ACP, 0, lineWide, -1, line, NoteCapacity, NULL, NULL) <= 0)
        return NoteNotWritten;
    SYSTEMTIME now;
    GetLocalTime(&now);
    SafeTarget target;
    FILE *file = openAppendSafely(folder, ErrorsFilename, 1, &target);
    if (!file)
        return NoteNotWritten;
    textPrint(file, "%04u-%02u-%02u %02u:%02u:%02u %s\n", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
            now.wSecond, line);
    return fclose(file) == 0 ? NoteWritten : NoteNotWritten;
}
