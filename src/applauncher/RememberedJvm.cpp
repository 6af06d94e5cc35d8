#include "util/text.h"

#include "applauncher/RememberedJvm.h"
#include "control/ControlGrammar.h"

char *rememberedJvmText(const RememberedJvm *jvm)
{
    return textAllocFormat("jvm=%s\r\nsize=%llu\r\ntime=%llu\r\nrule=%s\r\n", jvm->path, jvm->size, jvm->writeTime,
                           jvm->rule);
}

static Flag readNumber(const char *value, unsigned long long *number)
{
    if (!value[0])
        return 0;
    unsigned long long result = 0;
    for (const char *c = value; *c; c++) {
        if (*c < '0' || *c > '9')
            return 0;
        unsigned long long next = result * 10 + (unsigned long long)(*c - '0');
        if (next / 10 != result)
            return 0;
        result = next;
    }
    *number = result;
    return 1;
}

Flag readRememberedJvm(const char *text, RememberedJvm *jvm)
{
    memset(jvm, 0, sizeof *jvm);
    Flag seen[4] = {0, 0, 0, 0};
    char line[RememberedPathCapacity + 16];
    const char *at = text;
    while (*at) {
        const char *end = strchr(at, '\n');
        size_t length = end ? (size_t)(end - at) : strlen(at);
        if (length >= sizeof line)
            return 0;
        textCopyN(line, sizeof line, at, length);
        textTrimLineEnd(line);
        at += length + (end ? 1 : 0);
        const char *value;
        if ((value = controlLineValue(line, "jvm")) != NULL) {
            seen[0] = value[0] != 0;
            textCopy(jvm->path, sizeof jvm->path, value);
        } else if ((value = controlLineValue(line, "size")) != NULL) {
            seen[1] = readNumber(value, &jvm->size);
        } else if ((value = controlLineValue(line, "time")) != NULL) {
            seen[2] = readNumber(value, &jvm->writeTime);
        } else if ((value = controlLineValue(line, "rule")) != NULL) {
            if (strlen(value) >= sizeof jvm->rule)
                return 0;
            seen[3] = 1;
            textCopy(jvm->rule, sizeof jvm->rule, value);
        }
    }
    return seen[0] && seen[1] && seen[2] && seen[3];
}

Flag rememberedJvmFits(const RememberedJvm *jvm, const char *rule, Flag fileFound, unsigned long long size,
                       unsigned long long writeTime)
{
    return fileFound && strcmp(jvm->rule, rule) == 0 && jvm->size == size && jvm->writeTime == writeTime;
}

void rememberedRecordName(const char *appName, const char *launcherPath, char *name, size_t capacity)
{
    // FNV-1a over the path with ASCII letters lower-cased
    unsigned long hash = 2166136261UL;
    for (const unsigned char *c = (const unsigned char *)launcherPath; *c; c++) {
        unsigned char byte = (*c >= 'A' && *c <= 'Z') ? (unsigned char)(*c + 32) : *c;
        hash = ((hash ^ byte) * 16777619UL) & 0xFFFFFFFFUL;
    }
    char cleaned[64];
    size_t kept = 0;
    for (const char *c = appName; *c && kept < sizeof cleaned - 1; c++) {
        unsigned char byte = (unsigned char)*c;
        Flag plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                     byte == '-' || byte == '_' || byte == '.';
        cleaned[kept++] = plain ? (char)byte : '_';
    }
    cleaned[kept] = 0;
    if (!kept || cleaned[0] == '.')
        textCopy(cleaned, sizeof cleaned, "app");
    textFormat(name, capacity, "%s-%08lx.jvm", cleaned, hash);
}
