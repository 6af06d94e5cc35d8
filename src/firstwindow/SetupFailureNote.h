// firstwindow.exe --note: appends one line to errors.log in the setup
// program's start folder, for a failure of the setup program before
// installer.exe runs. The setup program itself cannot check what a name
// there leads to; this program appends through util/SafeWrite, never
// through a link. Platform-free.
//
// The setup program starts it as
//   firstwindow.exe --note "<start folder>" "<text of the line>"
// (both quoted: neither holds a quote); the line is the text after the
// local date and time.
#ifndef TAVRIX_FIRSTWINDOW_SETUPFAILURENOTE_H
#define TAVRIX_FIRSTWINDOW_SETUPFAILURENOTE_H

#include <stddef.h>
#include <wchar.h>

enum { NoteWritten = 0, NoteBadArguments = 3, NoteNotWritten = 4 };

struct NoteText {
    const wchar_t *text; // points into the command line
    size_t length;
};

struct SetupFailureNote {
    NoteText startFolder; // never empty when parsed
    NoteText line;        // never empty when parsed
};

// Whether the arguments (after the program name) start with "--note".
bool startsWithNoteSwitch(const wchar_t *arguments);

// Splits "--note "<folder>" "<text>"". False for anything else.
bool parseSetupFailureNote(const wchar_t *arguments, SetupFailureNote *note);

#endif
