#include "util/text.h"

#include "jvm/find/JvmFolderRules.h"
#include "jvm/find/NumericVersionRule.h"

const JvmVendorFolder JvmVendorFolders[JvmVendorFolderCount] = {
    {"Eclipse Adoptium", NULL},
    {"Microsoft", "jdk-"}, // the folder holds much else besides
    {"Zulu", NULL},
    {"BellSoft", NULL},
    {"Java", NULL},
};

bool jvmFolderNameFits(const JvmVendorFolder *vendor, const char *name)
{
    if (!name || !name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    if (!vendor->prefix)
        return true;
    size_t length = strlen(vendor->prefix);
    if (strlen(name) < length)
        return false;
    char start[16];
    textCopyN(start, sizeof start, name, length);
    return textCompareNoCase(start, vendor->prefix) == 0;
}

static int highestFirst(const void *first, const void *second)
{
    return compareNumericVersions(second, first);
}

void sortJvmFolderNames(char **names, size_t count)
{
    if (names && count > 1)
        qsort(names, count, sizeof(char *), highestFirst);
}

static bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool javaHomeFolder(const char *value, char *home, size_t capacity)
{
    if (capacity)
        home[0] = '\0';
    if (!value)
        return false;
    const char *start = value;
    const char *end = value + strlen(value);
    while (start < end && isBlank(*start))
        start++;
    while (end > start && isBlank(end[-1]))
        end--;
    if (end - start >= 2 && *start == '"' && end[-1] == '"') {
        start++;
        end--;
    }
    // "C:\" keeps its back slash: "C:" alone names the drive's current folder
    while (end - start > 3 && end[-1] == '\\')
        end--;
    size_t length = (size_t)(end - start);
    if (length == 0 || length >= capacity)
        return false;
    textCopyN(home, capacity, start, length);
    return true;
}
