#include "util/text.h"

#include "check/ControlLineFindings.h"
#include "check/KeySuggestion.h"
#include "control/ControlGrammar.h"
#include "package/PackageFileNames.h"

// Bytes of a value for one line of output: at most limit characters, with
// "..." when cut.
static void shortText(const char *value, char *text, size_t capacity, size_t limit)
{
    if (strlen(value) <= limit) {
        textCopy(text, capacity, value);
    } else {
        textCopyN(text, capacity, value, limit);
        textAppend(text, capacity, "...");
    }
}

// The raw-byte findings: line ends of CR alone, a Ctrl-Z.
void checkRawText(const char *bytes, size_t length, PackageCheck *check)
{
    unsigned line = 1, firstStrayLine = 0, strays = 0, feeds = 0;
    size_t ctrlZ = length;
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] == '\x1a') {
            ctrlZ = i;
            break;
        }
        if (bytes[i] == '\n') {
            line++;
            feeds++;
        } else if (bytes[i] == '\r' && (i + 1 >= length || bytes[i + 1] != '\n')) {
            if (!strays)
                firstStrayLine = line;
            strays++;
        }
    }
    if (strays && !feeds)
        addFinding(check, KindCrLineEnds, QivControlFilename, 0, "",
                   "line ends of CR alone: the installer drops every CR, so the whole file reads as one line "
                   "and only its first key counts; save it with CR LF or LF line ends");
    else if (strays)
        addFinding(check, KindCrLineEnds, QivControlFilename, firstStrayLine, "",
                   "%u carriage return%s not followed by a line feed: the installer drops %s and joins the text "
                   "around %s into one line",
                   strays, strays == 1 ? "" : "s", strays == 1 ? "it" : "them", strays == 1 ? "it" : "each");
    if (ctrlZ < length) {
        bool more = false;
        for (size_t i = ctrlZ + 1; i < length && !more; i++)
            more = bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\x1a';
        if (more)
            addFinding(check, KindCtrlZ, QivControlFilename, line, "",
                       "a Ctrl-Z (byte 26) ends the installer's reading: nothing after it is read");
    }
}

// A key run on into the word after it: what the installer reads instead.
static void reportRunOnKey(PackageCheck *check, unsigned line, const char *text, const char *name, const char *shown)
{
    char separator = text[strlen(name)];
    size_t word = keyLikeLength(text);
    char written[96];
    textCopyN(written, sizeof written, text, word < 80 ? word : 80);
    const char *near = nearestKey(written, KnownControlKeys, KnownControlKeyCount);
    char hint[80] = "";
    if (near && strcmp(near, name) != 0)
        textFormat(hint, sizeof hint, "; did you mean %s?", near);
    addFinding(check, KindKeyRunOn, QivControlFilename, line, written,
               "%s: read as the key %s, the separator \"%c\" and the value \"%s\"%s", written, name, separator,
               shown, hint);
}

// A blank at either end of a value, where it stays part of the value.
static void checkValueBlanks(PackageCheck *check, unsigned line, const char *name, const char *value,
                             const char *shown)
{
    size_t length = strlen(value);
    if (length && (value[0] == ' ' || value[0] == '\t' || value[length - 1] == ' ' || value[length - 1] == '\t'))
        addFinding(check, KindValueBlanks, QivControlFilename, line, name,
                   "%s: the value \"%s\" %s with a blank, which stays part of the value", name, shown,
                   (value[0] == ' ' || value[0] == '\t') ? "begins" : "ends");
}

// The findings about one line that assigns the known key at key.
void checkAssignment(PackageCheck *check, unsigned line, const char *text, int key, const char *value)
{
    const char *name = KnownControlKeys[key];
    char separator = text[strlen(name)];
    char shown[96];
    shortText(value, shown, sizeof shown, 60);

    if (isalnum((unsigned char)separator) || separator == '_')
        reportRunOnKey(check, line, text, name, shown);
    else if (separator != '=' && separator != ':' && (value[0] == '=' || value[0] == ':'))
        addFinding(check, KindValueBlanks, QivControlFilename, line, name,
                   "%s: the value is \"%s\": the installer takes exactly one character after the key as the "
                   "separator; write %s=%s",
                   name, shown, name, value + 1 + strspn(value + 1, " \t"));
    else if (key != ControlJvmExtraSwitches && key != ControlInstallParameters)
        // Words of a command line may carry blanks around them; everything
        // else keeps a blank as part of the value, where it changes the meaning.
        checkValueBlanks(check, line, name, value, shown);
}

// A line that begins with a word that is no key.
void reportUnknownKey(PackageCheck *check, unsigned line, const char *chunk)
{
    size_t word = keyLikeLength(chunk);
    if (word) {
        char unknown[96];
        textCopyN(unknown, sizeof unknown, chunk, word < 80 ? word : 80);
        const char *near = nearestKey(unknown, KnownControlKeys, KnownControlKeyCount);
        if (near)
            addFinding(check, KindUnknownKey, QivControlFilename, line, unknown,
                       "%s: unknown key; did you mean %s?%s", unknown, near,
                       textCompareNoCase(near, unknown) == 0 ? " (keys are case-sensitive)" : "");
        else
            addFinding(check, KindUnknownKey, QivControlFilename, line, unknown,
                       "%s: unknown key; the installer ignores the line", unknown);
    }
}

void describeLongLinePiece(LongLine *longLine, size_t from, size_t to, int known)
{
    char piece[128];
    textFormat(piece, sizeof piece, "%scharacters %lu-%lu %s", longLine->pieces[0] ? "; " : "",
               (unsigned long)from, (unsigned long)to,
               known >= 0 ? "assign " : (from == 1 ? "are ignored" : "are read as a line of their own and ignored"));
    textAppend(longLine->pieces, sizeof longLine->pieces, piece);
    if (known >= 0)
        textAppend(longLine->pieces, sizeof longLine->pieces, KnownControlKeys[known]);
}

void reportLongLine(PackageCheck *check, const LongLine *longLine)
{
    addFinding(check, KindLongLine, QivControlFilename, longLine->line, "",
               "the line has %lu characters; the installer reads at most %d at a time and takes each piece as a "
               "line of its own: %s",
               (unsigned long)longLine->length, (int)ControlLineRead, longLine->pieces);
}
