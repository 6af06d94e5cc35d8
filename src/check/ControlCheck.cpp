#include "util/text.h"

#include "check/ControlCheck.h"
#include "check/KeySuggestion.h"
#include "check/VersionPitfalls.h"
#include "control/ControlValues.h"
#include "control/JvmSearchSettings.h"
#include "jvm/find/NumericVersionRule.h"
#include "install/PackageFileNames.h"
#include "util/CrtText.h"

const char CheckControlFilename[] = "qiv.control";

static const char NumericRuleHint[] = "jvmVersionRule=numeric";

// Every key a control file can hold, from the reader's own table: the
// parameters, the JVM search keys, then the registry setting.
enum {
    KnownKeyCount = KnownControlKeyCount,
    SearchKeyIndex = ControlKeyCount,                     // the first JVM search key
    ConfigureKeyIndex = ControlKeyCount + JvmSearchKeyCount // "configureWinRegistry"
};
static const char *knownKey(unsigned index)
{
    return index < (unsigned)KnownKeyCount ? KnownControlKeys[index] : "";
}

void releaseControlReading(ControlReading *reading)
{
    reading->parameters.forgetKeyValues();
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
        addFinding(check, KindCrLineEnds, CheckControlFilename, 0, "",
                   "line ends of CR alone: the installer drops every CR, so the whole file reads as one line "
                   "and only its first key counts; save it with CR LF or LF line ends");
    else if (strays)
        addFinding(check, KindCrLineEnds, CheckControlFilename, firstStrayLine, "",
                   "%u carriage return%s not followed by a line feed: the installer drops %s and joins the text "
                   "around %s into one line",
                   strays, strays == 1 ? "" : "s", strays == 1 ? "it" : "them", strays == 1 ? "it" : "each");
    if (ctrlZ < length) {
        bool more = false;
        for (size_t i = ctrlZ + 1; i < length && !more; i++)
            more = bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\x1a';
        if (more)
            addFinding(check, KindCtrlZ, CheckControlFilename, line, "",
                       "a Ctrl-Z (byte 26) ends the installer's reading: nothing after it is read");
    }
}

// The findings about one line that assigns a key.
static void checkAssignment(PackageCheck *check, unsigned line, const char *text, int key, const char *value)
{
    const char *name = knownKey((unsigned)key);
    size_t keyLength = strlen(name);
    char separator = text[keyLength];
    char shown[96];
    shortText(value, shown, sizeof shown, 60);

    if (isalnum((unsigned char)separator) || separator == '_') {
        size_t word = keyLikeLength(text);
        char written[96];
        textCopyN(written, sizeof written, text, word < 80 ? word : 80);
        const char *keys[KnownKeyCount];
        for (unsigned i = 0; i < KnownKeyCount; i++)
            keys[i] = knownKey(i);
        const char *near = nearestKey(written, keys, KnownKeyCount);
        char hint[80] = "";
        if (near && strcmp(near, name) != 0)
            textFormat(hint, sizeof hint, "; did you mean %s?", near);
        addFinding(check, KindKeyRunOn, CheckControlFilename, line, written,
                   "%s: read as the key %s, the separator \"%c\" and the value \"%s\"%s", written, name, separator,
                   shown, hint);
        return;
    }
    if (separator != '=' && separator != ':' && (value[0] == '=' || value[0] == ':')) {
        addFinding(check, KindValueBlanks, CheckControlFilename, line, name,
                   "%s: the value is \"%s\": the installer takes exactly one character after the key as the "
                   "separator; write %s=%s",
                   name, shown, name, value + 1 + strspn(value + 1, " \t"));
        return;
    }
    // Words of a command line may carry blanks around them; everything else
    // keeps a blank as part of the value, where it changes the meaning.
    if (key == ControlJvmExtraSwitches || key == ControlInstallParameters)
        return;
    size_t length = strlen(value);
    if (length && (value[0] == ' ' || value[0] == '\t' || value[length - 1] == ' ' || value[length - 1] == '\t'))
        addFinding(check, KindValueBlanks, CheckControlFilename, line, name,
                   "%s: the value \"%s\" %s with a blank, which stays part of the value", name, shown,
                   (value[0] == ' ' || value[0] == '\t') ? "begins" : "ends");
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
        textAppend(longLine->pieces, sizeof longLine->pieces, knownKey((unsigned)known));
}

static void reportLongLine(PackageCheck *check, const LongLine *longLine)
{
    addFinding(check, KindLongLine, CheckControlFilename, longLine->line, "",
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
            addFinding(check, KindVersionRequired, CheckControlFilename,
                       requiredValue ? requiredValue->line : 0, ControlKeys[ControlRequiredVersion],
                       "%s %s%s also accepts %s: the text rule accepts every version that begins with it; "
                       "use %s to compare numbers",
                       ControlKeys[ControlRequiredVersion], required, where, witness, NumericRuleHint);
        return; // the minimum and the maximum are not looked at
    }
    const KeyValue *minimumValue = values[ControlMinVersion];
    unsigned minimumLine = minimumValue ? minimumValue->line : 0;
    if (minimum[0] && minimumRejectsLonger(minimum, witness, sizeof witness))
        addFinding(check, KindVersionMinimum, CheckControlFilename, minimumLine, ControlKeys[ControlMinVersion],
                   "%s %s rejects %s: the text rule compares characters, and %s begins below %s; use %s to "
                   "compare numbers",
                   ControlKeys[ControlMinVersion], minimum, witness, witness, minimum, NumericRuleHint);
    unsigned part = 0;
    if (minimum[0] && maximum[0] && boundsDigitsDiffer(minimum, maximum, &part, witness, sizeof witness)) {
        char shows[VersionWitnessCapacity + 64];
        shows[0] = '\0';
        if (witness[0])
            textFormat(shows, sizeof shows, " (%s is rejected)", witness);
        addFinding(check, KindVersionDigits, CheckControlFilename, minimumLine, ControlKeys[ControlMaxVersion],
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
        const KeyLines *keyLines = &lines[SearchKeyIndex + k];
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
            addFinding(check, KindVersionNumeric, CheckControlFilename, values[Bounds[i]] ? values[Bounds[i]]->line : 0,
                       ControlKeys[Bounds[i]], "%s \"%s\" holds no number: the numeric rule rejects every version",
                       ControlKeys[Bounds[i]], bound);
        if (Bounds[i] == ControlRequiredVersion && bound[0])
            break; // the minimum and the maximum are not looked at
    }
}

void checkControlFile(const PackageFiles *files, PackageCheck *check, ControlReading *reading)
{
    releaseControlReading(reading);
    if (!reading->parameters.ready())
        return;

    char *bytes = NULL;
    size_t length = 0;
    PackageEntry entry = files->read(files->context, CheckControlFilename, &bytes, &length);
    if (entry != PackageFile) {
        addFinding(check, KindNoControlFile, CheckControlFilename, 0, CheckControlFilename,
                   entry == PackageMissing ? "qiv.control is missing: the installer stops with \"Unable to open "
                                             "qiv.control\""
                   : entry == PackageFolder ? "qiv.control is a folder: the installer stops with \"Unable to "
                                              "open qiv.control\""
                                            : "qiv.control cannot be read");
        return;
    }
    checkRawText(bytes, length, check);

    size_t textLength = 0;
    char *text = crtTextAsRead(bytes, length, CrtControlFile, &textLength);
    free(bytes);
    FILE *stream = text ? openTextStream(text, textLength) : NULL;
    if (!stream) {
        free(text);
        addFinding(check, KindNoControlFile, CheckControlFilename, 0, CheckControlFilename,
                   "qiv.control cannot be read: no memory or temporary file for it");
        return;
    }
    reading->read = 1;
    check->controlRead = 1;

    KeyLines lines[KnownKeyCount];
    memset(lines, 0, sizeof lines);
    char *configureValue = NULL;
    LongLine longLine;
    memset(&longLine, 0, sizeof longLine);

    char chunk[ControlLineCapacity];
    unsigned line = 0;
    size_t lineStart = 0, lineLength = 0;
    long position = 0;
    while (readControlLine(stream, chunk)) {
        long after = ftell(stream);
        size_t from = (size_t)position;
        bool continuation = from > 0 && text[from - 1] != '\n';
        if (!continuation) {
            if (longLine.line)
                reportLongLine(check, &longLine);
            memset(&longLine, 0, sizeof longLine);
            line++;
            lineStart = from;
            const char *feed = (const char *)memchr(text + from, '\n', textLength - from);
            lineLength = (feed ? (size_t)(feed - text) : textLength) - from;
            if (lineLength > (size_t)ControlLineRead) {
                longLine.line = line;
                longLine.length = lineLength;
            }
        }
        position = after;

        const char *value = NULL;
        int key = controlKeyOfLine(chunk, &value);
        char note[256];
        int searchKey = storeJvmSearchLine(chunk, &reading->parameters.search, note, sizeof note);
        int known = key;
        if (key >= 0) {
            noteLine(&lines[key], line);
            if (!continuation)
                checkAssignment(check, line, chunk, key, value);
            if (strlen(value) > ControlCapacities[key] - 1)
                addFinding(check, KindValueCut, CheckControlFilename, line, ControlKeys[key],
                           "%s: the value has %lu characters; the installer keeps the first %lu",
                           ControlKeys[key], (unsigned long)strlen(value),
                           (unsigned long)(ControlCapacities[key] - 1));
            free(lines[key].written);
            lines[key].written = textDuplicate(value);
            storeControlLine(chunk, &reading->parameters);
            if (key == ControlJvmExtraSwitches && reading->parameters[key][0])
                removeExtraBackSlashesFrom(reading->parameters[key], NULL, NULL);
        } else if (searchKey >= 0) {
            known = SearchKeyIndex + searchKey;
            jvmSearchKeyOfLine(chunk, &value);
            noteLine(&lines[known], line);
            free(lines[known].written);
            lines[known].written = textDuplicate(value);
            if (!continuation)
                checkAssignment(check, line, chunk, known, value);
            if (note[0])
                addFinding(check, KindSearchValue, CheckControlFilename, line, JvmSearchKeys[searchKey], "%s", note);
        } else if (controlLineValue(chunk, ConfigureRegistryKey)) {
            known = ConfigureKeyIndex;
            noteLine(&lines[known], line);
            if (!configureValue)
                configureValue = textDuplicate(controlLineValue(chunk, ConfigureRegistryKey));
            if (!continuation)
                checkAssignment(check, line, chunk, known, controlLineValue(chunk, ConfigureRegistryKey));
        } else if (!continuation) {
            size_t word = keyLikeLength(chunk);
            if (word) {
                char unknown[96];
                textCopyN(unknown, sizeof unknown, chunk, word < 80 ? word : 80);
                const char *keys[KnownKeyCount];
                for (unsigned i = 0; i < KnownKeyCount; i++)
                    keys[i] = knownKey(i);
                const char *near = nearestKey(unknown, keys, KnownKeyCount);
                if (near)
                    addFinding(check, KindUnknownKey, CheckControlFilename, line, unknown,
                               "%s: unknown key; did you mean %s?%s", unknown, near,
                               textCompareNoCase(near, unknown) == 0 ? " (keys are case-sensitive)" : "");
                else
                    addFinding(check, KindUnknownKey, CheckControlFilename, line, unknown,
                               "%s: unknown key; the installer ignores the line", unknown);
            }
        }
        if (longLine.line) {
            size_t first = from - lineStart + 1;
            size_t last = (size_t)after - lineStart;
            if (last > lineLength)
                last = lineLength;
            describePiece(&longLine, first, last, known);
        }
    }
    if (longLine.line)
        reportLongLine(check, &longLine);
    fclose(stream);
    free(text);

    for (unsigned i = 0; i < KnownKeyCount; i++) {
        if (lines[i].count < 2)
            continue;
        char list[160];
        listLines(&lines[i], list, sizeof list);
        bool first = i == ConfigureKeyIndex; // the registry setting takes its first line
        addFinding(check, KindKeyTwice, CheckControlFilename, lines[i].line[0], knownKey(i),
                   "%s: given on lines %s; %s", knownKey(i), list,
                   first ? "the first one counts" : "the last one counts");
    }

    // The defaults, on the values as read.
    char *before[ControlKeyCount];
    for (int i = 0; i < ControlKeyCount; i++)
        before[i] = textDuplicate(reading->parameters[i]);
    char *written = reading->parameters[ControlJvmCommandName][0] ? textDuplicate(lines[ControlJvmCommandName].written)
                                                                    : NULL;
    unsigned commandLine = lines[ControlJvmCommandName].count ? lines[ControlJvmCommandName].line[0] : 0;
    bool userTrace = files->probe(files->context, TraceFilename) == PackageFile &&
                     files->probe(files->context, TempTraceFilename) == PackageMissing;
    char *const *p = reading->parameters.texts();
    applyControlDefaults(&reading->parameters, userTrace);

    unsigned base = check->valueCount;
    for (int i = 0; i < ControlKeyCount; i++) {
        ValueOrigin origin = OriginNotGiven;
        unsigned lastLine = 0;
        if (lines[i].count) {
            origin = OriginLine;
            lastLine = lines[i].last;
        }
        const char *derivedFrom = NULL;
        const char *note = NULL;
        if (!before[i] || strcmp(before[i], p[i]) != 0) {
            if (i == ControlRequiredVersion && before[ControlJvmVersion] && before[ControlJvmVersion][0]) {
                origin = OriginDerived;
                derivedFrom = ControlKeys[ControlJvmVersion];
            } else if (i == ControlJvmVersion && p[i][0]) {
                origin = OriginDerived;
                derivedFrom = ControlKeys[ControlRequiredVersion];
            } else if (i != ControlJvmCommandName || origin != OriginLine) {
                origin = OriginDefault;
            }
        }
        if (i == ControlRequiredVersion && !p[i][0] && p[ControlMinVersion][0])
            note = "a range is set";
        if (i == ControlJvmCommandName && userTrace)
            note = "jinstall.log in the package keeps the console launcher";
        KeyValue *entry = addKeyValue(check, ControlKeys[i], p[i], origin, origin == OriginLine ? lastLine : 0);
        if (entry) {
            entry->derivedFrom = derivedFrom;
            entry->note = note;
            if (origin == OriginLine && lines[i].written && strcmp(lines[i].written, p[i]) != 0)
                entry->written = textDuplicate(lines[i].written);
        }
    }
    KeyValue *configure = addKeyValue(check, ConfigureRegistryKey, configureValue ? configureValue : "",
                                      configureValue ? OriginLine : OriginNotGiven,
                                      configureValue ? lines[ConfigureKeyIndex].line[0] : 0);
    if (configure)
        configure->note = configureValue ? (configureRegistryAnswer(configureValue)
                                                ? "an installed JVM is registered"
                                                : "an installed JVM is not registered")
                                         : "absent: an installed JVM is registered";
    free(configureValue);
    addSearchValues(check, &reading->parameters.search, lines);

    if (written && strcmp(written, p[ControlJvmCommandName]) != 0)
        addFinding(check, KindLauncherName, CheckControlFilename, commandLine, ControlKeys[ControlJvmCommandName],
                   "%s: written \"%s\", read as \"%s\"", ControlKeys[ControlJvmCommandName], written,
                   p[ControlJvmCommandName]);
    free(written);
    for (int i = 0; i < ControlKeyCount; i++)
        free(before[i]);
    for (unsigned i = 0; i < KnownKeyCount; i++)
        free(lines[i].written);

    // the list is complete now: its entries stay where they are
    const KeyValue *values[ControlKeyCount];
    bool complete = check->valueCount == base + ControlKeyCount + 1 + JvmSearchKeyCount;
    for (int i = 0; i < ControlKeyCount; i++)
        values[i] = complete ? &check->values[base + i] : NULL;
    if (reading->parameters.search.numericRule)
        checkNumericRule(check, p, values);
    else
        checkVersionRule(check, p, values);
}
