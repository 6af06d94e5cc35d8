#include "util/text.h"

#include "check/ControlCheck.h"
#include "check/ControlLineFindings.h"
#include "check/JarCheck.h"
#include "check/MachineRuleCheck.h"
#include "check/VersionBoundsCheck.h"
#include "control/ControlText.h"
#include "control/ControlValues.h"
#include "control/JvmSearchSettings.h"
#include "package/PackageFileNames.h"
#include "util/CrtText.h"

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
    char *written; // the value as the line that counts wrote it, before processing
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

// The reading emptied, its search settings at their defaults; false when
// the store got no memory for its values.
static bool emptyReading(ControlReading *reading)
{
    releaseControlReading(reading);
    return reading->parameters.ready();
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
    ControlTextFault fault = entry == PackageFile ? controlTextFaultOf(bytes, length, true) : ControlTextIsText;
    if (entry != PackageFile) {
        addFinding(check, KindNoControlFile, QivControlFilename, 0, QivControlFilename, "%s",
                   unreadableControlFile(entry));
    } else if (fault != ControlTextIsText) {
        // the installer refuses it before it reads a line
        free(bytes);
        addFinding(check, KindNoControlFile, QivControlFilename, 0, QivControlFilename,
                   "%s: the installer stops with exit code 1", controlTextFaultText(fault));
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
        describeLongLinePiece(&scan->longLine, first, last, known);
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
    ControlParameters *parameters = &scan->reading->parameters;
    storeControlLine(chunk, parameters);
    if (key->index == ControlJvmExtraSwitches && (*parameters)[key->index][0])
        removeExtraBackSlashesFrom((*parameters)[key->index], NULL, NULL);
}

// A JVM search key into the settings, with what the reader says of its value.
static void storeSearchLine(ControlScan *scan, const ControlLineKey *key, const char *chunk)
{
    char note[256];
    storeJvmSearchLine(chunk, &scan->reading->parameters.search, note, sizeof note);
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
    bool firstCounts; // the first line's value counts (the installer's reader of it stops there)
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
    char *const *p = scan->reading->parameters.texts();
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
    if (i == ControlWizardResult)
        note = wizardResultAnswer(p[i]) ? "installer.exe ends with the wizard's own exit code"
                                        : "installer.exe ends with 0 once the wizard proved its start";
    return note;
}

// The effective parameters, one key each, with their origins.
static void addParameterValues(ControlScan *scan, const ValuesAsRead *read, bool userTrace)
{
    char *const *p = scan->reading->parameters.texts();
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

// The effective JVM search settings, one key each.
static void addSearchValues(PackageCheck *check, const JvmSearchSettings *settings, const KeyLines *lines)
{
    char timeout[32] = "";
    char machine[32];
    char folders[32];
    describeJvmMachineSetting(&settings->machine, machine, sizeof machine);
    describeJvmSearchFolders(settings->folders, folders, sizeof folders);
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
        {machine, jvmMachineNote(&settings->machine)},
        {folders, settings->folders ? "searched after the registry" : "the registry alone"},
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

// A package that wants Java 9 or later (its required version, or else its
// minimum) and searches only the keys of Java 1.x finds none of the JVMs
// that today's installers register: they write the keys of the modern
// search, and 64-bit ones in the other registry view.
static void checkModernSearch(PackageCheck *check, const ControlParameters *parameters)
{
    const JvmSearchSettings *search = &parameters->search;
    if (search->modernKeys)
        return;
    const char *required = parameters->texts()[ControlRequiredVersion];
    int bound = required[0] ? ControlRequiredVersion : ControlMinVersion;
    const char *value = parameters->texts()[bound];
    unsigned release = newestJavaOfRule(value, ""); // the release of that one version
    if (release < 9)
        return;
    const char *key = ControlKeys[bound];
    addFinding(check, KindClassicSearch, QivControlFilename, keyLineOf(check, key), JvmSearchKeys[JvmSearchKeysKey],
               "%s=%s wants Java %u or later, and the search reads only the classic keys, where no installer of "
               "Java 9 or later (Oracle, Temurin, Microsoft, Zulu, Corretto) registers: on today's Windows it "
               "finds none of them; add the line %s=modern%s",
               key, value, release, JvmSearchKeys[JvmSearchKeysKey],
               search->bothViews ? "" : " (and jvmRegistryView=both, for 64-bit JVMs)");
}

// The launcher's name as written against the name the installer reads.
static void checkLauncherName(ControlScan *scan, const ValuesAsRead *read)
{
    const KeyLines *lines = &scan->lines[ControlJvmCommandName];
    const char *name = ControlKeys[ControlJvmCommandName];
    const char *effective = scan->reading->parameters.jvmCommandName();
    if (read->commandGiven && lines->written && strcmp(lines->written, effective) != 0)
        addFinding(scan->check, KindLauncherName, QivControlFilename, lines->count ? lines->line[0] : 0, name,
                   "%s: written \"%s\", read as \"%s\"", name, lines->written, effective);
}

// A wizardResult line whose value is not "exitcode" keeps the fixed codes,
// which its author hardly meant.
static void checkWizardResult(ControlScan *scan)
{
    const KeyLines *lines = &scan->lines[ControlWizardResult];
    const char *name = ControlKeys[ControlWizardResult];
    const char *value = scan->reading->parameters.wizardResult();
    if (lines->count && !wizardResultAnswer(value))
        addFinding(scan->check, KindWizardResultValue, QivControlFilename, lines->last, name,
                   "%s: \"%s\" is not taken; only %s passes the wizard's exit code on", name, value,
                   WizardResultExitCode);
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
    const ControlParameters *parameters = &scan->reading->parameters;
    checkVersionBounds(check, parameters->texts(), values, parameters->search.numericRule);
}

// The defaults on the values as read, then every key's effective value with
// its origin, and the findings about the effective values.
static void addControlValues(ControlScan *scan, const PackageFiles *files)
{
    char *const *p = scan->reading->parameters.texts();
    ValuesAsRead read;
    for (int i = 0; i < ControlKeyCount; i++)
        read.value[i] = textDuplicate(p[i]);
    read.commandGiven = p[ControlJvmCommandName][0] != '\0';
    bool userTrace = files->probe(files->context, TraceFilename) == PackageFile &&
                     files->probe(files->context, TempTraceFilename) == PackageMissing;
    applyControlDefaults(&scan->reading->parameters, userTrace);

    unsigned base = scan->check->valueCount;
    addParameterValues(scan, &read, userTrace);
    addRegistryValue(scan);
    addSearchValues(scan->check, &scan->reading->parameters.search, scan->lines);
    checkModernSearch(scan->check, &scan->reading->parameters);
    checkJvmMachineRule(scan->check, &scan->reading->parameters.search.machine,
                        scan->lines[FirstJvmSearchKey + JvmMachineKey].last);
    checkLauncherName(scan, &read);
    checkWizardResult(scan);
    for (int i = 0; i < ControlKeyCount; i++)
        free(read.value[i]);
    checkBounds(scan, base);
}

void checkControlFile(const PackageFiles *files, PackageCheck *check, ControlReading *reading)
{
    ControlText text = {NULL, 0, NULL};
    if (emptyReading(reading) && loadControlText(files, check, &text)) {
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
