#include "util/text.h"

#include "check/CheckReport.h"
#include "check/JarCheck.h"
#include "package/PackageFileNames.h"

static const char *originText(const KeyValue *value, char *text, size_t capacity)
{
    switch (value->origin) {
    case OriginLine:
        textFormat(text, capacity, "line %u", value->line);
        break;
    case OriginDefault:
        textCopy(text, capacity, "default");
        break;
    case OriginDerived:
        textFormat(text, capacity, "from %s", value->derivedFrom ? value->derivedFrom : "?");
        break;
    case OriginNotGiven:
    default:
        textCopy(text, capacity, "not given");
        break;
    }
    return text;
}

static const char *originName(ValueOrigin origin)
{
    switch (origin) {
    case OriginLine:
        return "line";
    case OriginDefault:
        return "default";
    case OriginDerived:
        return "derived";
    default:
        return "not-given";
    }
}

// A value for people: in double quotes, with tabs, control characters and
// quotes escaped.
static void writeQuoted(FILE *out, const char *text)
{
    fputc('"', out);
    for (const unsigned char *c = (const unsigned char *)text; *c; c++) {
        if (*c == '"' || *c == '\\')
            textPrint(out, "\\%c", *c);
        else if (*c == '\t')
            fputs("\\t", out);
        else if (*c < 0x20 || *c == 0x7f)
            textPrint(out, "\\x%02X", *c);
        else
            fputc(*c, out);
    }
    fputc('"', out);
}

// Values longer than this are shortened for people (--json gives them whole).
enum { ShownValueLength = 120 };

static void writeValue(FILE *out, const char *value)
{
    size_t length = strlen(value);
    if (length <= ShownValueLength) {
        writeQuoted(out, value);
        return;
    }
    char *start = (char *)malloc(ShownValueLength / 2 + 1);
    if (!start)
        return;
    textCopyN(start, ShownValueLength / 2 + 1, value, ShownValueLength / 2);
    writeQuoted(out, start);
    textPrint(out, "... (%lu characters)", (unsigned long)length);
    free(start);
}

// The order of findings for people and tools: errors first; within a level
// the control file's by line, then the package's, then the manifest's.
static int fileRank(const Finding *finding)
{
    if (strcmp(finding->file, QivControlFilename) == 0)
        return 0;
    return finding->file[0] ? 2 : 1;
}

static const Finding *SortedFindings;
static int compareFindings(const void *a, const void *b)
{
    const Finding *x = &SortedFindings[*(const unsigned *)a], *y = &SortedFindings[*(const unsigned *)b];
    if (x->level != y->level)
        return x->level < y->level ? -1 : 1;
    if (fileRank(x) != fileRank(y))
        return fileRank(x) < fileRank(y) ? -1 : 1;
    if (x->line != y->line)
        return x->line < y->line ? -1 : 1;
    return *(const unsigned *)a < *(const unsigned *)b ? -1 : 1;
}

// The findings' indexes in reporting order (malloc'd; null when none or no memory).
static unsigned *findingOrder(const PackageCheck *check)
{
    if (!check->findingCount)
        return NULL;
    unsigned *order = (unsigned *)malloc(check->findingCount * sizeof(unsigned));
    if (!order)
        return NULL;
    for (unsigned i = 0; i < check->findingCount; i++)
        order[i] = i;
    SortedFindings = check->findings;
    qsort(order, check->findingCount, sizeof(unsigned), compareFindings);
    return order;
}

static void where(const Finding *finding, char *text, size_t capacity)
{
    if (!finding->file[0])
        textCopy(text, capacity, "package");
    else if (finding->line)
        textFormat(text, capacity, "%s:%u", finding->file, finding->line);
    else
        textCopy(text, capacity, finding->file);
}

void checkSummary(const PackageCheck *check, char *text, size_t capacity)
{
    if (!check->errors && !check->warnings) {
        textCopy(text, capacity, "no findings: the package reads as its control file says");
        return;
    }
    textFormat(text, capacity, "%u error%s, %u warning%s", check->errors, check->errors == 1 ? "" : "s",
               check->warnings, check->warnings == 1 ? "" : "s");
}

void writeCheckText(FILE *out, const PackageCheck *check, TextSections extra, const void *context)
{
    textPrint(out, "Package  %s\n", check->folder ? check->folder : "");
    if (check->valueCount) {
        int keyWidth = 3, fromWidth = 4;
        char from[64];
        for (unsigned i = 0; i < check->valueCount; i++) {
            int length = (int)strlen(check->values[i].key);
            if (length > keyWidth)
                keyWidth = length;
            length = (int)strlen(originText(&check->values[i], from, sizeof from));
            if (length > fromWidth)
                fromWidth = length;
        }
        textPrint(out, "\n%-*s  %-*s  %s\n", keyWidth, "Key", fromWidth, "From", "Value");
        for (unsigned i = 0; i < check->valueCount; i++) {
            const KeyValue *value = &check->values[i];
            textPrint(out, "%-*s  %-*s  ", keyWidth, value->key, fromWidth, originText(value, from, sizeof from));
            writeValue(out, value->value);
            if (value->written) {
                fputs("  (written ", out);
                writeValue(out, value->written);
                fputc(')', out);
            }
            if (value->note)
                textPrint(out, "  (%s)", value->note);
            fputc('\n', out);
        }
    }
    if (check->findingCount) {
        int whereWidth = 5;
        char place[300];
        for (unsigned i = 0; i < check->findingCount; i++) {
            where(&check->findings[i], place, sizeof place);
            if ((int)strlen(place) > whereWidth)
                whereWidth = (int)strlen(place);
        }
        textPrint(out, "\n%-7s  %-*s  %s\n", "Level", whereWidth, "Where", "Finding");
        unsigned *order = findingOrder(check);
        for (unsigned n = 0; order && n < check->findingCount; n++) {
            const Finding *finding = &check->findings[order[n]];
            where(finding, place, sizeof place);
            textPrint(out, "%-7s  %-*s  %s\n", finding->level == FindingError ? "error" : "warning", whereWidth,
                      place, finding->text);
        }
        free(order);
    }
    writeJarText(out, check->jar);
    if (extra)
        extra(out, context);
    char summary[128];
    checkSummary(check, summary, sizeof summary);
    textPrint(out, "\n%s\n", summary);
}

void writeJsonString(FILE *out, const char *text)
{
    fputc('"', out);
    for (const unsigned char *c = (const unsigned char *)(text ? text : ""); *c; c++) {
        switch (*c) {
        case '"':
            fputs("\\\"", out);
            break;
        case '\\':
            fputs("\\\\", out);
            break;
        case '\n':
            fputs("\\n", out);
            break;
        case '\r':
            fputs("\\r", out);
            break;
        case '\t':
            fputs("\\t", out);
            break;
        case '\b':
            fputs("\\b", out);
            break;
        case '\f':
            fputs("\\f", out);
            break;
        default:
            if (*c < 0x20 || *c >= 0x7f)
                textPrint(out, "\\u%04x", *c);
            else
                fputc(*c, out);
        }
    }
    fputc('"', out);
}

void writeCheckJson(FILE *out, const PackageCheck *check, JsonMembers extra, const void *context)
{
    fputs("{\"package\":", out);
    writeJsonString(out, check->folder);
    textPrint(out, ",\"controlFileRead\":%s,\"values\":[", check->controlRead ? "true" : "false");
    for (unsigned i = 0; i < check->valueCount; i++) {
        const KeyValue *value = &check->values[i];
        fputs(i ? ",{\"key\":" : "{\"key\":", out);
        writeJsonString(out, value->key);
        fputs(",\"value\":", out);
        writeJsonString(out, value->value);
        textPrint(out, ",\"origin\":\"%s\"", originName(value->origin));
        if (value->origin == OriginLine)
            textPrint(out, ",\"line\":%u", value->line);
        if (value->derivedFrom) {
            fputs(",\"from\":", out);
            writeJsonString(out, value->derivedFrom);
        }
        if (value->written) {
            fputs(",\"written\":", out);
            writeJsonString(out, value->written);
        }
        if (value->note) {
            fputs(",\"note\":", out);
            writeJsonString(out, value->note);
        }
        fputc('}', out);
    }
    fputs("],\"findings\":[", out);
    unsigned *order = findingOrder(check);
    for (unsigned n = 0; order && n < check->findingCount; n++) {
        const Finding *finding = &check->findings[order[n]];
        textPrint(out, "%s{\"level\":\"%s\",\"kind\":\"%s\",\"file\":", n ? "," : "",
                  finding->level == FindingError ? "error" : "warning", findingKindName(finding->kind));
        writeJsonString(out, finding->file);
        textPrint(out, ",\"line\":%u,\"subject\":", finding->line);
        writeJsonString(out, finding->subject);
        fputs(",\"message\":", out);
        writeJsonString(out, finding->text);
        fputc('}', out);
    }
    free(order);
    int exitCode = check->errors ? 1 : (check->warnings ? 2 : 0);
    fputc(']', out);
    writeJarJson(out, check->jar);
    textPrint(out, ",\"errors\":%u,\"warnings\":%u,\"exitCode\":%d", check->errors, check->warnings, exitCode);
    if (extra)
        extra(out, context);
    fputs("}\n", out);
}
