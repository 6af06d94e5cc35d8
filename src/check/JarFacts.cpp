#include "util/text.h"

#include "check/JarArchive.h"
#include "check/JarFacts.h"
#include "package/PackageFileNames.h"

static const char ManifestEntry[] = "META-INF/MANIFEST.MF";

// The next line of text from *at: its start and length; line ends CR LF, LF
// or CR. False at the end.
static bool nextLine(const char *text, size_t length, size_t *at, size_t *start, size_t *count)
{
    if (*at >= length)
        return false;
    *start = *at;
    size_t i = *at;
    while (i < length && text[i] != '\r' && text[i] != '\n')
        i++;
    *count = i - *start;
    if (i < length && text[i] == '\r') {
        i++;
        if (i < length && text[i] == '\n')
            i++;
    } else if (i < length && text[i] == '\n') {
        i++;
    }
    *at = i;
    return true;
}

static bool isMainClassLine(const char *line, size_t count)
{
    static const char Name[] = "main-class:";
    size_t nameLength = sizeof Name - 1;
    if (count < nameLength)
        return false;
    for (size_t i = 0; i < nameLength; i++)
        if (tolower((unsigned char)line[i]) != Name[i])
            return false;
    return true;
}

static void trimBlanks(char *text)
{
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        text[--length] = '\0';
    size_t lead = 0;
    while (text[lead] == ' ' || text[lead] == '\t')
        lead++;
    if (lead)
        memmove(text, text + lead, length - lead + 1);
}

bool manifestMainClass(const char *text, size_t length, char *mainClass, size_t capacity)
{
    mainClass[0] = '\0';
    size_t at = 0, start = 0, count = 0;
    bool inValue = false, found = false;
    while (nextLine(text, length, &at, &start, &count)) {
        const char *line = text + start;
        if (count == 0)
            break; // the main section ends at the first empty line
        if (line[0] == ' ') {
            if (inValue) { // a continuation: the value goes on after the blank
                size_t used = strlen(mainClass);
                size_t take = count - 1;
                if (used + take >= capacity)
                    take = capacity - 1 - used;
                memcpy(mainClass + used, line + 1, take);
                mainClass[used + take] = '\0';
            }
            continue;
        }
        inValue = isMainClassLine(line, count);
        if (inValue) {
            textCopyN(mainClass, capacity, line + 11, count - 11);
            found = true;
        }
    }
    trimBlanks(mainClass);
    return found && mainClass[0];
}

bool classFileVersion(const char *bytes, size_t length, unsigned *major, unsigned *minor)
{
    const unsigned char *b = (const unsigned char *)bytes;
    if (length < 8 || b[0] != 0xCA || b[1] != 0xFE || b[2] != 0xBA || b[3] != 0xBE)
        return false;
    *minor = (unsigned)b[4] << 8 | b[5];
    *major = (unsigned)b[6] << 8 | b[7];
    return true;
}

unsigned javaReleaseOfClassFile(unsigned major)
{
    return major >= 46 ? major - 44 : 0;
}

static bool holds(const char *bytes, size_t length, const char *wanted)
{
    size_t count = strlen(wanted);
    for (size_t i = 0; i + count <= length; i++)
        if (bytes[i] == wanted[0] && memcmp(bytes + i, wanted, count) == 0)
            return true;
    return false;
}

static bool endsWith(const char *text, const char *end)
{
    size_t length = strlen(text), endLength = strlen(end);
    return length >= endLength && strcmp(text + length - endLength, end) == 0;
}

// The entry name of a dotted class name: "a.b.C" becomes "a/b/C.class".
static void classEntryName(const char *dotted, char *name, size_t capacity)
{
    textCopy(name, capacity, dotted);
    for (char *c = name; *c; c++)
        if (*c == '.')
            *c = '/';
    textAppend(name, capacity, ".class");
}

static void readEntry(JarArchive *archive, long index, const char *name, JarFacts *facts, const char *startedEntry)
{
    bool isManifest = textCompareNoCase(name, ManifestEntry) == 0;
    bool isClass = endsWith(name, ".class");
    bool isStarted = startedEntry[0] && strcmp(name, startedEntry) == 0;
    if (!isManifest && !isClass)
        return;
    if (isClass && facts->provingClass[0] && !isStarted)
        return; // nothing more to learn from it
    char *bytes = NULL;
    size_t length = 0;
    if (!jarReadEntry(archive, index, JarClassLimit, &bytes, &length))
        return;
    if (isManifest && !facts->mainClass[0])
        manifestMainClass(bytes, length, facts->mainClass, sizeof facts->mainClass);
    if (isClass && !facts->provingClass[0] && holds(bytes, length, WizardStartedFilename))
        textCopy(facts->provingClass, sizeof facts->provingClass, name);
    if (isStarted) {
        facts->startedFound = 1;
        classFileVersion(bytes, length, &facts->startedMajor, &facts->startedMinor);
    }
    free(bytes);
}

void readJarFacts(const char *bytes, size_t length, const char *startedClass, JarFacts *facts)
{
    memset(facts, 0, sizeof *facts);
    textCopy(facts->startedClass, sizeof facts->startedClass, startedClass ? startedClass : "");
    if (!jarReaderAvailable()) {
        facts->state = JarNoReader;
        return;
    }
    // the smallest zip archive is its 22-byte end record; an empty file is
    // no jar the JVM opens, though a zip reader may take it for an empty one
    JarArchive *archive = length >= 22 ? jarOpen(bytes, length) : NULL;
    if (!archive) {
        facts->state = JarNotZip;
        return;
    }
    facts->state = JarRead;
    char startedEntry[JarNameCapacity + 8] = "";
    if (facts->startedClass[0])
        classEntryName(facts->startedClass, startedEntry, sizeof startedEntry);
    long count = jarEntryCount(archive);
    for (long i = 0; i < count; i++) {
        const char *name = jarEntryName(archive, i);
        if (name)
            readEntry(archive, i, name, facts, startedEntry);
    }
    jarClose(archive);
}
