// Fuzzes the split of a version into its head and micro part with the
// buffers of its callers: the packaged JVM's folder name (100 bytes each),
// its configuration and registry entries (5001 bytes each), and the micro
// part a plug-in entry takes from the rule (as long as the rule plus one).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "jvm/find/JvmVersion.h"
#include "util/text.h"

enum { VersionPartCapacity = 100, InstallPathCapacity = 5001 };

static char *smallHead, *smallMicro, *head, *micro;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    smallHead = (char *)malloc(VersionPartCapacity);
    smallMicro = (char *)malloc(VersionPartCapacity);
    head = (char *)malloc(InstallPathCapacity);
    micro = (char *)malloc(InstallPathCapacity);
    return 0;
}

static void check(const char *version, const char *head, size_t headCapacity, const char *micro, size_t microCapacity)
{
    size_t length = strlen(version);
    size_t headLength = strlen(head), microLength = strlen(micro);
    if (headLength >= headCapacity || microLength >= microCapacity)
        __builtin_trap();
    if (strncmp(head, version, headLength) != 0)
        __builtin_trap();
    const char *lastDot = strrchr(version, '.');
    bool split = lastDot && memchr(version, '.', (size_t)(lastDot - version));
    if (!split && strcmp(micro, "0") != 0 && microCapacity > 1)
        __builtin_trap();
    if (split && headCapacity > length && headLength != (size_t)(lastDot - version))
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *version = (char *)malloc(size + 1);
    textCopyN(version, size + 1, (const char *)data, size);

    parseVersion(version, smallHead, VersionPartCapacity, smallMicro, VersionPartCapacity);
    check(version, smallHead, VersionPartCapacity, smallMicro, VersionPartCapacity);
    parseVersion(version, head, InstallPathCapacity, micro, InstallPathCapacity);
    check(version, head, InstallPathCapacity, micro, InstallPathCapacity);

    size_t ruleSize = strlen(version) + 2;
    char *ruleHead = (char *)malloc(ruleSize);
    char *ruleMicro = (char *)malloc(ruleSize);
    parseVersion(version, ruleHead, ruleSize, ruleMicro, ruleSize);
    check(version, ruleHead, ruleSize, ruleMicro, ruleSize);
    free(ruleHead);
    free(ruleMicro);
    free(version);
    return 0;
}
