#include "util/text.h"

#include "check/JarCheck.h"
#include "check/JarSwitchCheck.h"
#include "package/PackageFileNames.h"

static const char *const SwitchKey = ControlKeys[ControlClasspathSwitch];
static const char *const ClasspathKey = ControlKeys[ControlClasspath];
static const char *const CommandKey = ControlKeys[ControlInstallParameters];

bool startsJarMainClass(const ControlReading *reading)
{
    const char *value = reading->parameters[ControlClasspathSwitch];
    return value && strcmp(value, "-jar") == 0;
}

bool jarSwitchNamesInstallJar(const ControlReading *reading)
{
    const char *jar = reading->parameters[ControlClasspath];
    if (!jar)
        return false;
    if (jar[0] == '.' && (jar[1] == '/' || jar[1] == '\\'))
        jar += 2;
    return textCompareNoCase(jar, InstallJarFilename) == 0;
}

// The words after the class in the lines to write: the loader words the
// -jar start hands to the Main-Class, kept as they are.
static const char *argumentsAfter(const char *command)
{
    while (*command == ' ' || *command == '\t')
        command++;
    return command;
}

void checkJarSwitchStart(const ControlReading *reading, const JarFacts *jar, PackageCheck *check)
{
    if (jar->state != JarRead)
        return;
    unsigned line = keyLineOf(check, SwitchKey);
    if (!jar->mainClass[0]) {
        addFinding(check, KindNoLoaderCommand, QivControlFilename, line, SwitchKey,
                   "%s=-jar starts install.jar's Main-Class, and install.jar has none: the JVM stops with \"no main "
                   "manifest attribute\"; give the jar a Main-Class (jar --main-class, or the build's manifest), or "
                   "write %s=-classpath and %s=<main class>",
                   SwitchKey, SwitchKey, CommandKey);
        return;
    }
    if (!jar->startedFound) {
        addFinding(check, KindClassNotInJar, QivControlFilename, line, SwitchKey,
                   "%s=-jar starts install.jar's Main-Class %s, which install.jar does not hold: the wizard cannot "
                   "start",
                   SwitchKey, jar->mainClass);
        return;
    }
    if (jar->provingClass[0])
        return;
    const char *arguments = argumentsAfter(reading->parameters[ControlInstallParameters]);
    addFinding(check, KindStartNotProved, QivControlFilename, line, SwitchKey,
               "%s=-jar starts install.jar's Main-Class %s, and no class of install.jar creates __qivwizard.sem, so "
               "the wizard never proves its start: the install ends with exit code 6 after the wizard ran (and runs "
               "it again with a packaged JVM); start it through TavrixStart (tavrix-pack adds TavrixStart.class): "
               "write %s=-classpath, %s=.;install.jar and %s=%s %s%s%s",
               SwitchKey, jar->mainClass, SwitchKey, ClasspathKey, CommandKey, StarterClassName, jar->mainClass,
               arguments[0] ? " " : "", arguments);
}
