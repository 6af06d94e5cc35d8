#include "util/text.h"

#include "check/Findings.h"

static const struct {
    const char *name;
    FindingLevel level;
} KindTable[FindingKindCount] = {
    {"no-control-file", FindingError},
    {"missing-file", FindingError},
    {"no-install-jar", FindingError},
    {"manifest-refused", FindingError},
    {"template-no-home", FindingError},
    {"template-no-file", FindingError},
    {"unknown-key", FindingWarning},
    {"key-twice", FindingWarning},
    {"long-line", FindingWarning},
    {"value-cut", FindingWarning},
    {"cr-line-ends", FindingWarning},
    {"ctrl-z", FindingWarning},
    {"key-run-on", FindingWarning},
    {"value-blanks", FindingWarning},
    {"version-digits", FindingWarning},
    {"version-required", FindingWarning},
    {"version-minimum", FindingWarning},
    {"version-numeric", FindingWarning},
    {"search-value", FindingWarning},
    {"classic-search", FindingWarning},
    {"launcher-name", FindingWarning},
    {"system-policy-skipped", FindingWarning},
    {"no-test-class", FindingWarning},
    {"no-cleanup", FindingWarning},
    {"no-startdir", FindingWarning},
    {"runtime-incomplete", FindingError},
    {"runtime-version", FindingError},
    {"runtime-archive", FindingError},
    {"runtime-home", FindingError},
    {"runtime-machine", FindingWarning},
    {"runtime-jvm-version", FindingWarning},
    {"runtime-jvm-version-empty", FindingError},
    {"no-loader-command", FindingError},
    {"class-not-in-jar", FindingError},
    {"start-not-proved", FindingWarning},
    {"class-too-new", FindingWarning},
    {"no-starter-class", FindingError},
    {"needs-administrator", FindingWarning},
    {"wizard-result-value", FindingWarning},
    {"jvm-machine-left-out", FindingWarning},
};

const char *findingKindName(FindingKind kind)
{
    return kind >= 0 && kind < FindingKindCount ? KindTable[kind].name : "unknown";
}

FindingLevel findingKindLevel(FindingKind kind)
{
    return kind >= 0 && kind < FindingKindCount ? KindTable[kind].level : FindingError;
}

void initPackageCheck(PackageCheck *check, const char *folder)
{
    memset(check, 0, sizeof *check);
    check->folder = textDuplicate(folder);
}

void releasePackageCheck(PackageCheck *check)
{
    if (!check)
        return;
    for (unsigned i = 0; i < check->findingCount; i++) {
        free(check->findings[i].file);
        free(check->findings[i].subject);
        free(check->findings[i].text);
    }
    for (unsigned i = 0; i < check->valueCount; i++) {
        free(check->values[i].value);
        free(check->values[i].written);
    }
    free(check->findings);
    free(check->values);
    free(check->folder);
    free(check->jar);
    memset(check, 0, sizeof *check);
}

void addFinding(PackageCheck *check, FindingKind kind, const char *file, unsigned line, const char *subject,
                const char *format, ...)
{
    if (check->findingCount == check->findingCapacity) {
        unsigned capacity = check->findingCapacity ? 2 * check->findingCapacity : 16;
        Finding *grown = (Finding *)realloc(check->findings, capacity * sizeof(Finding));
        if (!grown)
            return;
        check->findings = grown;
        check->findingCapacity = capacity;
    }
    va_list args;
    va_start(args, format);
    char *text = textAllocFormatV(format, args);
    va_end(args);

    Finding *finding = &check->findings[check->findingCount++];
    finding->kind = kind;
    finding->level = findingKindLevel(kind);
    finding->file = textDuplicate(file);
    finding->line = line;
    finding->subject = textDuplicate(subject);
    finding->text = text ? text : textDuplicate("");
    if (finding->level == FindingError)
        check->errors++;
    else
        check->warnings++;
}

KeyValue *addKeyValue(PackageCheck *check, const char *key, const char *value, ValueOrigin origin, unsigned line)
{
    KeyValue *grown = (KeyValue *)realloc(check->values, (check->valueCount + 1) * sizeof(KeyValue));
    if (!grown)
        return NULL;
    check->values = grown;
    KeyValue *entry = &check->values[check->valueCount++];
    memset(entry, 0, sizeof *entry);
    entry->key = key;
    entry->value = textDuplicate(value);
    entry->origin = origin;
    entry->line = line;
    return entry;
}

const char *keyValueOf(const PackageCheck *check, const char *key)
{
    for (unsigned i = 0; i < check->valueCount; i++)
        if (strcmp(check->values[i].key, key) == 0)
            return check->values[i].value;
    return "";
}

unsigned keyLineOf(const PackageCheck *check, const char *key)
{
    for (unsigned i = 0; i < check->valueCount; i++)
        if (strcmp(check->values[i].key, key) == 0)
            return check->values[i].origin == OriginLine ? check->values[i].line : 0;
    return 0;
}
