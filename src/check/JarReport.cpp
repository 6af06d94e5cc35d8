// The report of what install.jar holds, for people and for tools.
#include "util/text.h"

#include "check/CheckReport.h"
#include "check/JarCheck.h"

static const char *stateText(JarState state)
{
    switch (state) {
    case JarNoReader:
        return "not read: qivcheck.exe reads no jars (the Linux qivcheck and tavrix-pack do)";
    case JarNotZip:
        return "not read: it is no zip archive";
    case JarUnreadable:
        return "not read: it cannot be read, or is larger than 64 MB";
    case JarRead:
        return "read";
    default:
        return "not read";
    }
}

static const char *stateName(JarState state)
{
    switch (state) {
    case JarNoReader:
        return "no-reader";
    case JarNotZip:
        return "not-zip";
    case JarUnreadable:
        return "unreadable";
    case JarRead:
        return "read";
    default:
        return "not-looked";
    }
}

void writeJarText(FILE *out, const JarFacts *jar)
{
    if (!jar || jar->state == JarNotLooked)
        return;
    textPrint(out, "\ninstall.jar  %s\n", stateText(jar->state));
    if (jar->state != JarRead)
        return;
    textPrint(out, "  Main-Class          %s\n", jar->mainClass[0] ? jar->mainClass : "none");
    textPrint(out, "  proves its start    %s%s\n", jar->provingClass[0] ? "yes, " : "no: no class names __qivwizard.sem",
            jar->provingClass);
    if (jar->startedByJarSwitch)
        textPrint(out, "  started by          -jar: the JVM starts the Main-Class\n");
    if (!jar->startedClass[0])
        return;
    if (!jar->startedFound)
        textPrint(out, "  started class       %s, not in install.jar\n", jar->startedClass);
    else if (jar->startedMajor)
        textPrint(out, "  started class       %s, class file %u.%u (Java %u)\n", jar->startedClass, jar->startedMajor,
                  jar->startedMinor, javaReleaseOfClassFile(jar->startedMajor));
    else
        textPrint(out, "  started class       %s, not a class file\n", jar->startedClass);
}

void writeJarJson(FILE *out, const JarFacts *jar)
{
    if (!jar || jar->state == JarNotLooked)
        return;
    textPrint(out, ",\"installJar\":{\"state\":\"%s\"", stateName(jar->state));
    if (jar->state == JarRead) {
        fputs(",\"mainClass\":", out);
        writeJsonString(out, jar->mainClass);
        fputs(",\"provingClass\":", out);
        writeJsonString(out, jar->provingClass);
        fputs(",\"startedClass\":", out);
        writeJsonString(out, jar->startedClass);
        textPrint(out, ",\"startedFound\":%s,\"classFileMajor\":%u,\"classFileMinor\":%u",
                jar->startedFound ? "true" : "false", jar->startedMajor, jar->startedMinor);
        if (jar->startedByJarSwitch)
            fputs(",\"startedByJarSwitch\":true", out);
    }
    fputc('}', out);
}
