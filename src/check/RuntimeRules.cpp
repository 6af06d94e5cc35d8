#include "util/text.h"

#include "check/PackageFiles.h"
#include "check/RuntimeRules.h"
#include "jvm/find/JvmRequest.h"

static const char JavaVersionKey[] = "JAVA_VERSION";

Flag releaseJavaVersion(const char *text, size_t length, char *version, size_t capacity)
{
    return releaseValue(text, length, JavaVersionKey, version, capacity);
}

Flag releaseValue(const char *text, size_t length, const char *key, char *value, size_t capacity)
{
    value[0] = '\0';
    size_t nameLength = strlen(key);
    size_t keyLength = nameLength + 1; // the name and its "="
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n' && text[end] != '\r')
            end++;
        if (end - start > keyLength && memcmp(text + start, key, nameLength) == 0 && text[start + nameLength] == '=') {
            size_t from = start + keyLength, to = end;
            while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
                to--;
            if (to - from >= 2 && text[from] == '"' && text[to - 1] == '"') {
                from++;
                to--;
            }
            if (to > from && memchr(text + from, '\0', to - from) == NULL) {
                textCopyN(value, capacity, text + from, to - from);
                return 1;
            }
        }
        start = end + 1;
    }
    return 0;
}

static bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

RuntimeHome runtimeHomeRule(const char *jvmHomeDir, char *below, size_t capacity)
{
    below[0] = '\0';
    if (!jvmHomeDir || !jvmHomeDir[0])
        return RuntimeHomeTop;
    if (isSeparator(jvmHomeDir[0]) || strchr(jvmHomeDir, ':'))
        return RuntimeHomeAbsolute;
    if (jvmHomeDir[0] != '.' || jvmHomeDir[1] != '/')
        return RuntimeHomeNoDot;
    // the pieces after "./": names, one separator between them, one at the end at most
    const char *piece = jvmHomeDir + 2;
    while (*piece) {
        size_t length = 0;
        while (piece[length] && !isSeparator(piece[length]))
            length++;
        if (length == 0 || (length == 1 && piece[0] == '.') || (length == 2 && piece[0] == '.' && piece[1] == '.')) {
            below[0] = '\0';
            return RuntimeHomeLeaves;
        }
        if (below[0])
            textAppend(below, capacity, "\\");
        size_t used = strlen(below);
        textCopyN(below + used, capacity - used, piece, length);
        piece += length;
        if (*piece)
            piece++;
    }
    return below[0] ? RuntimeHomeBelow : RuntimeHomeTop;
}

RuntimeArchive runtimeArchiveRule(const char *jvmSelfExtractor, char *place, size_t capacity)
{
    place[0] = '\0';
    if (!jvmSelfExtractor || !jvmSelfExtractor[0])
        return RuntimeArchiveUnnamed;
    if (strchr(jvmSelfExtractor, '/'))
        return RuntimeArchiveSlash;
    if (!isPackageRelativeName(jvmSelfExtractor) || jvmSelfExtractor[0] == '\\')
        return RuntimeArchiveOutside;
    size_t length = strlen(jvmSelfExtractor);
    if (length < 5 || textCompareNoCase(jvmSelfExtractor + length - 4, ".exe") != 0 ||
        jvmSelfExtractor[length - 5] == '\\')
        return RuntimeArchiveNotExe;
    textCopy(place, capacity, jvmSelfExtractor);
    return RuntimeArchivePlaced;
}

Flag runtimeMeetsRule(const char *version, const char *requiredVersion, const char *minVersion,
                      const char *maxVersion, Flag numericRule)
{
    JvmVersionBounds bounds = jvmVersionBounds(requiredVersion, minVersion, maxVersion);
    bounds.numericRule = numericRule;
    return bounds.accepts(version);
}
