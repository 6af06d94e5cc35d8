// Fuzzes the reading of install.jar as the package checker does it: any
// bytes as the archive (libzip opens it over memory), the manifest's
// Main-Class, the search for the semaphore's name in every class file and the
// started class's version. The texts the facts hold always end within their
// capacity, and a manifest's Main-Class is read the same way on its own.
#include <cstdint>
#include <cstring>

#include "check/JarFacts.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    JarFacts facts;
    readJarFacts((const char *)data, size, "acme.PlainSetup", &facts);
    if (strnlen(facts.mainClass, sizeof facts.mainClass) >= sizeof facts.mainClass ||
        strnlen(facts.provingClass, sizeof facts.provingClass) >= sizeof facts.provingClass)
        __builtin_trap();
    if (facts.state != JarRead && (facts.mainClass[0] || facts.startedFound))
        __builtin_trap();
    // the same bytes as a manifest
    char mainClass[JarNameCapacity];
    if (manifestMainClass((const char *)data, size, mainClass, sizeof mainClass) && !mainClass[0])
        __builtin_trap();
    if (strnlen(mainClass, sizeof mainClass) >= sizeof mainClass)
        __builtin_trap();
    return 0;
}
