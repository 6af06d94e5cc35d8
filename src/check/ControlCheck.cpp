#include "util/text.h"

#include "check/ControlCheck.h"
#include "check/KeySuggestion.h"
#include "check/VersionPitfalls.h"
#include "control/ControlValues.h"
#include "control/JvmSearchSettings.h"
#include "jvm/find/NumericVersionRule.h"
#include "install/PackageFileNames.h"
#include "util/CrtText.h"

static const char NumericRuleHint[] = "jvmVersionRule=numeric";

void releaseControlReading(ControlReading *reading)
{
    for (int i = 0; i < ControlKeyCount; i++) {
        free(reading->parameters[i]);
        reading->parameters[i] = NULL;
    }
    reading->read = 0;
}

// Per key: the lines that assign it (the first few) and how many do.
enum { LinesKept = 8 };
struct KeyLines {
    unsigned count;
    unsigned line[LinesKept];
    unsigned last;
    char *written; // the value as the last line wrote it, before processing
};

static void noteLine(KeyLines *lines, unsigned line)
{
    if (lines->count < LinesKept)
        lines->line[lines->count] = line;
    lines->count++;
    lines->last = line;
}

// "3, 7 and 9" into text.
static void listLines(const KeyLines *lines, char *text, size_t capacity)
{
    text[0] = '\0';
    unsigned shown = lines->count < (unsigned)LinesKept ? lines->count : (unsigned)LinesKept;
    for (unsigned i = 0; i < shown; i++) {
        char number[32];
        textFormat(number, sizeof number, "%s%u", i == 0 ? "" : (i + 1 == shown ? " and " : ", "), lines->line[i]);
        textAppend(text, capacity, number);
    }
    if (lines->count > shown)
        textAppend(text, capacity, " and more");
}

// Bytes of a value for one line of output: at most limit characters, with
// "..." when cut.
static void shortText(const char *value, char *text, size_t capacity, size_t limit)
{
    size_t length = strlen(value);
    if (length <= limit) {
        textCopy(text, capacity, value);
        return;
    }
    textCopyN(text, capacity, value, limit);
    textAppend(text, capacity, "...");
}

// The raw-byte findings: line ends of CR alone, a Ctrl-Z.
static void checkRawText(const char *bytes, size_t length, PackageCheck *check)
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
static void checkAssignment(PackageCheck *check, unsigned line, const char *text, int key, const char *value)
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

// The pieces of one line longer than the installer's read.
struct LongLine {
    unsigned line;
    size_t length;
    char pieces[600];
};

static void describePiece(LongLine *longLine, size_t from, size_t to, int known)
{
    char piece[128];
    textFormat(piece, sizeof piece, "%scharacters %lu-%lu %s", longLine->pieces[0] ? "; " : "",
               (unsigned long)from, (unsigned long)to,
               known >= 0 ? "assign " : (from == 1 ? "are ignored" : "are read as a line of their own and ignored"));
    textAppend(longLine->pieces, sizeof longLine->pieces, piece);
    if (known >= 0)
        textAppend(longLine->pieces, sizeof longLine->pieces, KnownControlKeys[known]);
}

static void reportLongLine(PackageCheck *check, const LongLine *longLine)
{
    addFinding(check, KindLongLine, QivControlFilename, longLine->line, "",
               "the line has %lu characters; the installer reads at most %d at a time and takes each piece as a "
               "line of its own: %s",
               (unsigned long)longLine->length, (int)ControlLineRead, longLine->pieces);
}

static void checkVersionRule(PackageCheck *check, char *const parameters[ControlKeyCount],
                             const KeyValue *values[ControlKeyCount])
{
    const char *required = parameters[ControlRequiredVersion];
    const char *minimum = parameters[ControlMinVersion];
    const char *maximum = parameters[ControlMaxVersion];
    char witness[VersionWitnessCapacity];
    char where[64];

    // Where a value came from, for the message.
    const KeyValue *requiredValue = values[ControlRequiredVersion];
    where[0] = '\0';
    if (requiredValue && requiredValue->origin == OriginDerived)
        textFormat(where, sizeof where, " (taken from %s)", requiredValue->derivedFrom);
    else if (requiredValue && requiredValue->origin == OriginDefault)
        textCopy(where, sizeof where, " (the default)");

    if (required[0]) {
        if (requiredAcceptsLonger(required, witness, sizeof witness))
            addFinding(check, KindVersionRequired, QivControlFilename,
                       requiredValue ? requiredValue->line : 0, ControlKeys[ControlRequiredVersion],
                       "%s %s%s also accepts %s: the text rule accepts every version that begins with it; "
                       "use %s to compare numbers",
                       ControlKeys[ControlRequiredVersion], required, where, witness, NumericRuleHint);
        return; // the minimum and the maximum are not looked at
    }
    const KeyValue *minimumValue = values[ControlMinVersion];
    unsigned minimumLine = minimumValue ? minimumValue->line : 0;
    if (minimum[0] && minimumRejectsLonger(minimum, witness, sizeof witness))
        addFinding(check, KindVersionMinimum, QivControlFilename, minimumLine, ControlKeys[ControlMinVersion],
                   "%s %s rejects %s: the text rule compares characters, and %s begins below %s; use %s to "
                   "compare numbers",
                   ControlKeys[ControlMinVersion], minimum, witness, witness, minimum, NumericRuleHint);
    unsigned part = 0;
    if (minimum[0] && maximum[0] && boundsDigitsDiffer(minimum, maximum, &part, witness, sizeof witness)) {
        char shows[VersionWitnessCapacity + 64];
        shows[0] = '\0';
        if (witness[0])
            textFormat(shows, sizeof shows, " (%s is rejected)", witness);
        addFinding(check, KindVersionDigits, QivControlFilename, minimumLine, ControlKeys[ControlMaxVersion],
                   "%s %s and %s %s have a different number of digits in number %u%s: the text rule compares "
                   "characters; give both bounds the same number of digits in each part, or use %s",
                   ControlKeys[ControlMinVersion], minimum, ControlKeys[ControlMaxVersion], maximum, part, shows,
                   NumericRuleHint);
    }
}

// The effective JVM search settings, one key each.
static void addSearchValues(PackageCheck *check, const JvmSearchSettings *settings, const KeyLines *lines)
{
    char timeout[32] = "";
    if (settings->testTimeout)
        textFormat(timeout, sizeof timeout, "%lu", settings->testTimeout);
    const struct {
        const char *value;
        const char *note;
    } effective[JvmSearchKeyCount] = {
        {settings->modernKeys ? "modern" : "classic", NULL},
        {settings->bothViews ? "both" : "own", NULL},
        {settings->numericRule ? "numeric" : "text", NULL},
        {timeout, settings->testTimeout ? "seconds a test run may take" : "a test run is waited for without limit"},
    };
    for (int k = 0; k < JvmSearchKeyCount; k++) {
        const KeyLines *keyLines = &lines[FirstJvmSearchKey + k];
        bool given = keyLines->count > 0;
        KeyValue *entry = addKeyValue(check, JvmSearchKeys[k], effective[k].value,
                                      given ? OriginLine : (k == JvmTestTimeoutKey ? OriginNotGiven : OriginDefault),
                                      given ? keyLines->last : 0);
        if (!entry)
            continue;
        entry->note = effective[k].note;
        if (given && keyLines->written && strcmp(keyLines->written, effective[k].value) != 0)
            entry->written = textDuplicate(keyLines->written);
    }
}

// The numeric rule's one pitfall: a bound without a number rejects every
// version.
static void checkNumericRule(PackageCheck *check, char *const parameters[ControlKeyCount],
                             const KeyValue *values[ControlKeyCount])
{
    static const int Bounds[] = {ControlRequiredVersion, ControlMinVersion, ControlMaxVersion};
    for (unsigned i = 0; i < sizeof Bounds / sizeof Bounds[0]; i++) {
        const char *bound = parameters[Bounds[i]];
        NumericVersion version;
        readNumericVersion(bound, &version);
        if (bound[0] && version.count == 0)
            addFinding(check, KindVersionNumeric, QivControlFilename, values[Bounds[i]] ? values[Bounds[i]]->line : 0,
                       ControlKeys[Bounds[i]], "%s \"%s\" holds no number: the numeric rule rejects every version",
                       ControlKeys[Bounds[i]], bound);
        if (Bounds[i] == ControlRequiredVersion && bound[0])
            break; // the minimum and the maximum are not looked at
    }
}

// The parameters' buffers, each of its capacity; false (and none) when
// memory runs out.
static bool allocateParameters(ControlReading *reading)
{
    bool allocated = true;
    for (int i = 0; i < ControlKeyCount && allocated; i++) {
        reading->parameters[i] = (char *)calloc(1, ControlCapacities[i]);
        allocated = reading->parameters[i] != NULL;
    }
    if (!allocated)
        releaseControlReading(reading);
    return allocated;
}

// The control file as the installer reads it: its text (Ctrl-Z and carriage
// returns as the C runtime handles them) and a stream over that text.
struct ControlText {
    char *text;
    size_t length;
    FILE *stream;
};

static const char *unreadableControlFile(PackageEntry entry)
{
    return entry == PackageMissing
               ? "qiv.control is missing: the installer stops with \"Unable to open qiv.control\""
           : entry == PackageFolder ? "qiv.control is a folder: the installer stops with \"Unable to open qiv.control\""
                                    : "qiv.control cannot be read";
}

// Loads the control file into text, with the findings about its raw bytes;
// false, with a finding, when there is none to read.
static bool loadControlText(const PackageFiles *files, PackageCheck *check, ControlText *text)
{
    char *bytes = NULL;
    size_t length = 0;
    PackageEntry entry = files->read(files->context, QivControlFilename, &bytes, &length);
    if (entry != PackageFile) {
        addFinding(check, KindNoControlFile, QivControlFilename, 0, QivControlFilename, "%s",
                   unreadableControlFile(entry));
    } else {
        checkRawText(bytes, length, check);
        text->text = crtTextAsRead(bytes, length, CrtControlFile, &text->length);
        free(bytes);
        text->stream = text->text ? openTextStream(text->text, text->length) : NULL;
        if (!text->stream) {
            free(text->text);
            text->text = NULL;
            addFinding(check, KindNoControlFile, QivControlFilename, 0, QivControlFilename,
                       "qiv.control cannot be read: no memory or temporary file for it");
        }
    }
    return text->stream != NULL;
}

// The state of one pass over the control file's pieces.
struct ControlScan {
    PackageCheck *check;
    ControlReading *reading;
    const ControlText *text;
    KeyLines lines[KnownControlKeyCount]; // per known key, in the table's order
    LongLine longLine;                    // the current line, when longer than one read
    unsigned line;                        // the current line's number
    size_t lineStart, lineLength;         // where it lies in the text
};

// Starts the piece of text at from: when it begins a line, the long line
// before it is reported and the new line counted. True when the piece
// continues a line the installer read in more than one piece.
static bool beginPiece(ControlScan *scan, size_t from)
{
    const char *text = scan->text->text;
    bool continuation = from > 0 && text[from - 1] != '\n';
    if (!continuation) {
        if (scan->longLine.line)
            reportLongLine(scan->check, &scan->longLine);
        memset(&scan->longLine, 0, sizeof scan->longLine);
        scan->line++;
        scan->lineStart = from;
        const char *feed = (const char *)memchr(text + from, '\n', scan->text->length - from);
        scan->lineLength = (feed ? (size_t)(feed - text) : scan->text->length) - from;
        if (scan->lineLength > (size_t)ControlLineRead) {
            scan->longLine.line = scan->line;
            scan->longLine.length = scan->lineLength;
        }
    }
    return continuation;
}

// The piece from from to after, of a long line, into its description.
static void endPiece(ControlScan *scan, size_t from, size_t after, int known)
{
    if (scan->longLine.line) {
        size_t first = from - scan->lineStart + 1;
        size_t last = after - scan->lineStart;
        if (last > scan->lineLength)
            last = scan->lineLength;
        describePiece(&scan->longLine, first, last, known);
    }
}

// A parameter's value into the reading, as the installer stores it.
static void storeParameterLine(ControlScan *scan, const ControlLineKey *key, const char *chunk)
{
    const char *name = ControlKeys[key->index];
    size_t length = strlen(key->value);
    size_t kept = ControlCapacities[key->index] - 1;
    if (length > kept)
        addFinding(scan->check, KindValueCut, QivControlFilename, scan->line, name,
                   "%s: the value has %lu characters; the installer keeps the first %lu", name,
                   (unsigned long)length, (unsigned long)kept);
    char **parameters = scan->reading->parameters;
    storeControlLine(chunk, parameters);
    if (key->index == ControlJvmExtraSwitches && parameters[key->index][0])
        removeExtraBackSlashesFrom(parameters[key->index], NULL, NULL);
}

// A JVM search key into the settings, with what the reader says of its value.
static void storeSearchLine(ControlScan *scan, const ControlLineKey *key, const char *chunk)
{
    char note[256];
    storeJvmSearchLine(chunk, &scan->reading->search, note, sizeof note);
    if (note[0])
        addFinding(scan->check, KindSearchValue, QivControlFilename, scan->line, JvmSearchKeys[key->index], "%s",
                   note);
}

// The registry setting is judged from the value of its first line, after
// the pass.
static void storeRegistryLine(ControlScan *, const ControlLineKey *, const char *)
{
}

// What a line of each kind of key does.
struct KeyKindRule {
    bool firstCounts; // the first line's value counts (the installer's later reader stops there)
    void (*store)(ControlScan *scan, const ControlLineKey *key, const char *chunk);
};
static const KeyKindRule KeyKindRules[ControlKeyKindCount] = {
    {false, storeParameterLine}, // ParameterKeyKind
    {false, storeSearchLine},    // JvmSearchKeyKind
    {true, storeRegistryLine},   // RegistrySettingKeyKind
};

// A line of a known key: its line number, the value as written, the findings
// about the line and the value into the reading.
static void recordKeyLine(ControlScan *scan, const ControlLineKey *key, const char *chunk, bool continuation)
{
    const KeyKindRule *rule = &KeyKindRules[key->kind];
    KeyLines *lines = &scan->lines[key->known];
    noteLine(lines, scan->line);
    if (!rule->firstCounts || !lines->written) {
        free(lines->written);
        lines->written = textDuplicate(key->value);
    }
    if (!continuation)
        checkAssignment(scan->check, scan->line, chunk, key->known, key->value);
    rule->store(scan, key, chunk);
}

// A line that begins with a word that is no key.
static void reportUnknownKey(PackageCheck *check, unsigned line, const char *chunk)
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

// Every piece the installer's reader takes, as the installer takes it.
static void scanControlPieces(ControlScan *scan)
{
    char chunk[ControlLineCapacity];
    long position = 0;
    while (readControlLine(scan->text->stream, chunk)) {
        long after = ftell(scan->text->stream);
        bool continuation = beginPiece(scan, (size_t)position);
        ControlLineKey key = controlLineKey(chunk);
        if (key.known >= 0)
            recordKeyLine(scan, &key, chunk, continuation);
        else if (!continuation)
            reportUnknownKey(scan->check, scan->line, chunk);
        endPiece(scan, (size_t)position, (size_t)after, key.known);
        position = after;
    }
    if (scan->longLine.line)
        reportLongLine(scan->check, &scan->longLine);
}

static void reportKeysGivenTwice(const ControlScan *scan)
{
    for (int i = 0; i < KnownControlKeyCount; i++) {
        const KeyLines *lines = &scan->lines[i];
        if (lines->count < 2)
            continue;
        char list[160];
        listLines(lines, list, sizeof list);
        bool first = KeyKindRules[controlKeyKind(i)].firstCounts;
        addFinding(scan->check, KindKeyTwice, QivControlFilename, lines->line[0], KnownControlKeys[i],
                   "%s: given on lines %s; %s", KnownControlKeys[i], list,
                   first ? "the first one counts" : "the last one counts");
    }
}

// The parameters as the lines left them, before the defaults.
struct ValuesAsRead {
    char *value[ControlKeyCount];
    bool commandGiven; // a line gave the launcher a name
};

// Where parameter i's effective value came from, and from which key when
// it was derived.
static ValueOrigin parameterOrigin(const ControlScan *scan, const ValuesAsRead *read, int i, const char **derivedFrom)
{
    char *const *p = scan->reading->parameters;
    char *const *before = read->value;
    ValueOrigin origin = scan->lines[i].count ? OriginLine : OriginNotGiven;
    *derivedFrom = NULL;
    if (!before[i] || strcmp(before[i], p[i]) != 0) {
        if (i == ControlRequiredVersion && before[ControlJvmVersion] && before[ControlJvmVersion][0]) {
            origin = OriginDerived;
            *derivedFrom = ControlKeys[ControlJvmVersion];
        } else if (i == ControlJvmVersion && p[i][0]) {
            origin = OriginDerived;
            *derivedFrom = ControlKeys[ControlRequiredVersion];
        } else if (i != ControlJvmCommandName || origin != OriginLine) {
            origin = OriginDefault;
        }
    }
    return origin;
}

static const char *parameterNote(char *const *p, int i, bool userTrace)
{
    const char *note = NULL;
    if (i == ControlRequiredVersion && !p[i][0] && p[ControlMinVersion][0])
        note = "a range is set";
    if (i == ControlJvmCommandName && userTrace)
        note = "jinstall.log in the package keeps the console launcher";
    return note;
}

// The effective parameters, one key each, with their origins.
static void addParameterValues(ControlScan *scan, const ValuesAsRead *read, bool userTrace)
{
    char *const *p = scan->reading->parameters;
    for (int i = 0; i < ControlKeyCount; i++) {
        const KeyLines *lines = &scan->lines[i];
        const char *derivedFrom = NULL;
        ValueOrigin origin = parameterOrigin(scan, read, i, &derivedFrom);
        KeyValue *entry = addKeyValue(scan->check, ControlKeys[i], p[i], origin,
                                      origin == OriginLine ? lines->last : 0);
        if (entry) {
            entry->derivedFrom = derivedFrom;
            entry->note = parameterNote(p, i, userTrace);
            if (origin == OriginLine && lines->written && strcmp(lines->written, p[i]) != 0)
                entry->written = textDuplicate(lines->written);
        }
    }
}

// The registry setting: the value of its first line.
static void addRegistryValue(ControlScan *scan)
{
    const KeyLines *lines = &scan->lines[ConfigureRegistryKeyIndex];
    const char *value = lines->written;
    KeyValue *configure = addKeyValue(scan->check, ConfigureRegistryKey, value ? value : "",
                                      value ? OriginLine : OriginNotGiven, value ? lines->line[0] : 0);
    if (configure)
        configure->note = value ? (configureRegistryAnswer(value) ? "an installed JVM is registered"
                                                                  : "an installed JVM is not registered")
                                : "absent: an installed JVM is registered";
}

// The launcher's name as written against the name the installer reads.
static void checkLauncherName(ControlScan *scan, const ValuesAsRead *read)
{
    const KeyLines *lines = &scan->lines[ControlJvmCommandName];
    const char *name = ControlKeys[ControlJvmCommandName];
    const char *effective = scan->reading->parameters[ControlJvmCommandName];
    if (read->commandGiven && lines->written && strcmp(lines->written, effective) != 0)
        addFinding(scan->check, KindLauncherName, QivControlFilename, lines->count ? lines->line[0] : 0, name,
                   "%s: written \"%s\", read as \"%s\"", name, lines->written, effective);
}

// The version bounds' findings, by the rule the package chose, once the
// list of values is complete (its entries stay where they are).
static void checkBounds(ControlScan *scan, unsigned base)
{
    PackageCheck *check = scan->check;
    const KeyValue *values[ControlKeyCount];
    bool complete = check->valueCount == base + ControlKeyCount + 1 + JvmSearchKeyCount;
    for (int i = 0; i < ControlKeyCount; i++)
        values[i] = complete ? &check->values[base + i] : NULL;
    if (scan->reading->search.numericRule)
        checkNumericRule(check, scan->reading->parameters, values);
    else
        checkVersionRule(check, scan->reading->parameters, values);
}

// The defaults on the values as read, then every key's effective value with
// its origin, and the findings about the effective values.
static void addControlValues(ControlScan *scan, const PackageFiles *files)
{
    char **p = scan->reading->parameters;
    ValuesAsRead read;
    for (int i = 0; i < ControlKeyCount; i++)
        read.value[i] = textDuplicate(p[i]);
    read.commandGiven = p[ControlJvmCommandName][0] != '\0';
    bool userTrace = files->probe(files->context, TraceFilename) == PackageFile &&
                     files->probe(files->context, TempTraceFilename) == PackageMissing;
    applyControlDefaults(p[ControlRequiredVersion], p[ControlMinVersion], p[ControlJvmVersion], p[ControlJvmType],
                         p[ControlJvmCommandName], p[ControlClasspath], userTrace);

    unsigned base = scan->check->valueCount;
    addParameterValues(scan, &read, userTrace);
    addRegistryValue(scan);
    addSearchValues(scan->check, &scan->reading->search, scan->lines);
    checkLauncherName(scan, &read);
    for (int i = 0; i < ControlKeyCount; i++)
        free(read.value[i]);
    checkBounds(scan, base);
}

void checkControlFile(const PackageFiles *files, PackageCheck *check, ControlReading *reading)
{
    memset(reading, 0, sizeof *reading);
    defaultJvmSearchSettings(&reading->search);
    ControlText text = {NULL, 0, NULL};
    if (allocateParameters(reading) && loadControlText(files, check, &text)) {
        reading->read = 1;
        check->controlRead = 1;
        ControlScan scan;
        memset(&scan, 0, sizeof scan);
        scan.check = check;
        scan.reading = reading;
        scan.text = &text;
        scanControlPieces(&scan);
        fclose(text.stream);
        free(text.text);
        reportKeysGivenTwice(&scan);
        addControlValues(&scan, files);
        for (int i = 0; i < KnownControlKeyCount; i++)
            free(scan.lines[i].written);
    }
}
