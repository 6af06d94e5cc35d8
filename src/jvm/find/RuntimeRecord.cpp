#include "jvm/find/RuntimeRecord.h"

const char RuntimeRecordFilename[] = "tavrix-runtime.txt";

static const char RecordHead[] = "Tavrix runtime record 1";
static const char MadeHere[] = "tavrix installer";

// decimal digits of a count, without the C library's 64-bit formats (the
// shipped programs' runtime may not have them)
static void decimalText(unsigned long long number, char *text, size_t capacity)
{
    char digits[24];
    size_t count = 0;
    do {
        digits[count++] = (char)('0' + number % 10);
        number /= 10;
    } while (number && count < sizeof digits);
    size_t at = 0;
    while (count > 0 && at + 1 < capacity)
        text[at++] = digits[--count];
    text[at] = '\0';
}

bool runtimeRecordText(const RuntimeRecord *record, char *text, size_t capacity)
{
    if (!record || !text || capacity == 0)
        return false;
    char files[24], bytes[24];
    decimalText(record->unpacking ? 0 : record->files, files, sizeof files);
    decimalText(record->unpacking ? 0 : record->bytes, bytes, sizeof bytes);
    size_t length = textFormat(text, capacity, "%s\r\nstate=%s\r\nmade-by=%s\r\nfiles=%s\r\nbytes=%s\r\nfolder=%s\r\n",
                               RecordHead, record->unpacking ? "unpacking" : "whole",
                               record->madeHere ? MadeHere : "", files, bytes, record->identity);
    return length + 1 < capacity; // one byte to spare: the text was not cut
}

// a line's value after "key=", up to its end (CR or LF)
static bool lineValue(const char *line, const char *key, const char **value, size_t *length)
{
    size_t keyLength = strlen(key);
    if (strncmp(line, key, keyLength) != 0 || line[keyLength] != '=')
        return false;
    *value = line + keyLength + 1;
    *length = strcspn(*value, "\r\n");
    return true;
}

// 1 to 19 digits and nothing else
static bool numberOf(const char *value, size_t length, unsigned long long *number)
{
    if (length == 0 || length > 19)
        return false;
    unsigned long long result = 0;
    for (size_t i = 0; i < length; i++) {
        if (value[i] < '0' || value[i] > '9')
            return false;
        result = result * 10 + (unsigned)(value[i] - '0');
    }
    *number = result;
    return true;
}

static bool sameText(const char *value, size_t length, const char *text)
{
    return length == strlen(text) && strncmp(value, text, length) == 0;
}

bool parseRuntimeRecord(const char *text, RuntimeRecord *record)
{
    if (!text || !record)
        return false;
    memset(record, 0, sizeof *record);
    size_t headLength = strlen(RecordHead);
    if (strncmp(text, RecordHead, headLength) != 0 || (text[headLength] != '\r' && text[headLength] != '\n'))
        return false;
    bool state = false, files = false, bytes = false;
    for (const char *line = text; line && *line; line = strchr(line, '\n'), line = line ? line + 1 : NULL) {
        const char *value;
        size_t length;
        if (lineValue(line, "state", &value, &length)) {
            record->unpacking = sameText(value, length, "unpacking");
            state = record->unpacking || sameText(value, length, "whole");
        } else if (lineValue(line, "made-by", &value, &length)) {
            record->madeHere = sameText(value, length, MadeHere);
        } else if (lineValue(line, "files", &value, &length)) {
            files = numberOf(value, length, &record->files);
        } else if (lineValue(line, "bytes", &value, &length)) {
            bytes = numberOf(value, length, &record->bytes);
        } else if (lineValue(line, "folder", &value, &length)) {
            if (length < sizeof record->identity)
                textCopyN(record->identity, sizeof record->identity, value, length);
        }
    }
    return state && (record->unpacking || (files && bytes));
}

RuntimeRecordVerdict judgeRuntimeRecord(const RuntimeRecord *record, unsigned long long files,
                                        unsigned long long bytes)
{
    if (!record)
        return RuntimeRecordDamaged;
    if (record->unpacking)
        return RuntimeRecordHalfMade;
    if (files < record->files || bytes < record->bytes)
        return RuntimeRecordCut;
    return RuntimeRecordWhole;
}

const char *runtimeRecordVerdictText(RuntimeRecordVerdict verdict)
{
    switch (verdict) {
    case RuntimeRecordWhole:
        return "whole";
    case RuntimeRecordCut:
        return "fewer files or bytes than its record";
    case RuntimeRecordHalfMade:
        return "an unpack that never finished";
    case RuntimeRecordDamaged:
        return "a record that cannot be read";
    }
    return "";
}

bool runtimeRecordOwnsFolder(const RuntimeRecord *record, const char *identity)
{
    return record && record->madeHere && record->identity[0] && identity && identity[0] &&
           strcmp(record->identity, identity) == 0;
}
