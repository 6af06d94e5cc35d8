#include "util/text.h"

#include "check/RuntimeCheck.h"
#include "check/RuntimeRules.h"
#include "util/ProgramMachine.h"
#include "control/ControlGrammar.h"
#include "package/PackageFileNames.h"

const char RuntimeReleaseName[] = "release";

static const char SuggestedArchive[] = "jvmSelfExtractor=runtime-setup.exe";

static void facts(RuntimeFacts *out, const char *version, unsigned machine)
{
    if (!out)
        return;
    textCopy(out->version, sizeof out->version, version);
    out->machine = machine;
    windowsMachineName(machine, out->machineName, sizeof out->machineName);
}

// The machine of one launcher, or 0 with a finding when it is missing or no
// Windows program.
static unsigned launcherMachine(const RuntimeCheckSetting *setting, const char *name, PackageCheck *check)
{
    char *bytes = NULL;
    size_t length = 0;
    PackageEntry entry = setting->runtime->read(setting->runtime->context, name, &bytes, &length);
    unsigned machine = entry == PackageFile ? windowsProgramMachine(bytes, length) : 0;
    free(bytes);
    if (entry == PackageMissing || entry == PackageFolder)
        addFinding(check, KindRuntimeIncomplete, "", 0, name,
                   "the runtime %s has no %s: a Windows runtime has bin\\java.exe and bin\\javaw.exe",
                   setting->runtimeName, name);
    else if (entry == PackageUnreadable)
        addFinding(check, KindRuntimeIncomplete, "", 0, name, "the runtime's %s does not read", name);
    else if (machine == 0)
        addFinding(check, KindRuntimeIncomplete, "", 0, name,
                   "the runtime's %s is no Windows program: pack a Windows runtime (a Linux JDK's bin\\java "
                   "cannot run on Windows)",
                   name);
    return machine;
}

static void checkLaunchers(const RuntimeCheckSetting *setting, PackageCheck *check, unsigned *machine)
{
    unsigned java = launcherMachine(setting, "bin\\java.exe", check);
    unsigned javaw = launcherMachine(setting, "bin\\javaw.exe", check);
    *machine = java ? java : javaw;
    if (!java || !javaw)
        return;
    char name[64], other[64];
    windowsMachineName(java, name, sizeof name);
    windowsMachineName(javaw, other, sizeof other);
    if (java != javaw)
        addFinding(check, KindRuntimeIncomplete, "", 0, "bin\\javaw.exe",
                   "the runtime's bin\\java.exe is for %s, its bin\\javaw.exe for %s: one runtime has one machine",
                   name, other);
    else if (java == 0x8664 && !setting->installer64)
        addFinding(check, KindRuntimeMachine, "", 0, "bin\\java.exe",
                   "the runtime is for %s: it cannot run on 32-bit Windows, where the 32-bit installer.exe "
                   "runs but the install ends with the packaged-JVM error; 64-bit Windows is fine",
                   name);
    else if (java != 0x14c && java != 0x8664)
        addFinding(check, KindRuntimeMachine, "", 0, "bin\\java.exe",
                   "the runtime is for %s: it runs only on Windows for that machine", name);
}

static void describeRule(const ControlReading *reading, char *text, size_t capacity)
{
    const char *required = reading->parameters[ControlRequiredVersion];
    const char *minimum = reading->parameters[ControlMinVersion];
    const char *maximum = reading->parameters[ControlMaxVersion];
    text[0] = '\0';
    if (required[0]) {
        textFormat(text, capacity, "%s=%s", ControlKeys[ControlRequiredVersion], required);
    } else {
        if (minimum[0])
            textFormat(text, capacity, "%s=%s", ControlKeys[ControlMinVersion], minimum);
        if (maximum[0]) {
            size_t used = strlen(text);
            textFormat(text + used, capacity - used, "%s%s=%s", used ? ", " : "", ControlKeys[ControlMaxVersion],
                       maximum);
        }
    }
    size_t used = strlen(text);
    textFormat(text + used, capacity - used, " under the %s rule",
               reading->parameters.search.numericRule ? "numeric (jvmVersionRule=numeric)" : "text");
}

static void checkVersion(const RuntimeCheckSetting *setting, const ControlReading *reading, PackageCheck *check,
                         char *version, size_t capacity)
{
    version[0] = '\0';
    char *bytes = NULL;
    size_t length = 0;
    PackageEntry entry = setting->runtime->read(setting->runtime->context, RuntimeReleaseName, &bytes, &length);
    if (entry != PackageFile) {
        addFinding(check, KindRuntimeIncomplete, "", 0, RuntimeReleaseName,
                   "the runtime %s has no release file: it gives the runtime's version (JAVA_VERSION=\"...\"), "
                   "which jlink and every vendor's runtime write",
                   setting->runtimeName);
        return;
    }
    Flag found = releaseJavaVersion(bytes, length, version, capacity);
    free(bytes);
    if (!found) {
        addFinding(check, KindRuntimeIncomplete, "", 0, RuntimeReleaseName,
                   "the runtime's release file has no line JAVA_VERSION=\"...\": its version is unknown");
        return;
    }
    if (!reading->read)
        return;
    if (!runtimeMeetsRule(version, reading->parameters[ControlRequiredVersion],
                          reading->parameters[ControlMinVersion], reading->parameters[ControlMaxVersion],
                          reading->parameters.search.numericRule)) {
        char rule[700];
        describeRule(reading, rule, sizeof rule);
        int deciding = reading->parameters[ControlRequiredVersion][0] ? ControlRequiredVersion
                       : reading->parameters[ControlMinVersion][0]    ? ControlMinVersion
                                                                      : ControlMaxVersion;
        addFinding(check, KindRuntimeVersion, QivControlFilename, keyLineOf(check, ControlKeys[deciding]),
                   RuntimeReleaseName,
                   "the runtime's version %s does not satisfy the package's rule %s: on a machine without Java "
                   "the package could never install",
                   version, rule);
    }
    // none named: tavrix-pack writes the runtime's into the package's copy
    const char *named = reading->parameters[ControlJvmVersion];
    if (named[0] && textCompareNoCase(named, version) != 0)
        addFinding(check, KindRuntimeJvmVersion, QivControlFilename, keyLineOf(check, ControlKeys[ControlJvmVersion]),
                   ControlKeys[ControlJvmVersion],
                   "%s is \"%s\" but the runtime is %s: the install folder and the registry entries are named "
                   "after %s; write %s=%s",
                   ControlKeys[ControlJvmVersion], named, version, ControlKeys[ControlJvmVersion],
                   ControlKeys[ControlJvmVersion], version);
}

static void checkArchive(const PackageFiles *package, const ControlReading *reading, PackageCheck *check)
{
    const char *key = ControlKeys[ControlInstallJvmFrom];
    const char *value = reading->parameters[ControlInstallJvmFrom];
    unsigned line = keyLineOf(check, key);
    char place[5001];
    switch (runtimeArchiveRule(value, place, sizeof place)) {
    case RuntimeArchiveUnnamed:
        addFinding(check, KindRuntimeArchive, QivControlFilename, 0, key,
                   "the control file names no archive for the runtime; add the line %s", SuggestedArchive);
        return;
    case RuntimeArchiveSlash:
        addFinding(check, KindRuntimeArchive, QivControlFilename, line, key,
                   "%s: \"%s\" holds \"/\": the installer looks for that path but runs only its last part from "
                   "the package folder; name the archive without \"/\" (%s)",
                   key, value, SuggestedArchive);
        return;
    case RuntimeArchiveOutside:
        addFinding(check, KindRuntimeArchive, QivControlFilename, line, key,
                   "%s: \"%s\" is not a name inside the package, where the archive goes", key, value);
        return;
    case RuntimeArchiveNotExe:
        addFinding(check, KindRuntimeArchive, QivControlFilename, line, key,
                   "%s: \"%s\" does not end in .exe: the archive is a program that Windows starts by its name",
                   key, value);
        return;
    case RuntimeArchivePlaced:
        break;
    }
    if (package && package->probe(package->context, place) != PackageMissing)
        addFinding(check, KindRuntimeArchive, QivControlFilename, line, key,
                   "%s: the package folder already holds \"%s\", the name of the archive made from the runtime; "
                   "remove it or name the archive otherwise",
                   key, place);
}

static void checkHome(const ControlReading *reading, PackageCheck *check)
{
    const char *key = ControlKeys[ControlJvmHomeDir];
    const char *value = reading->parameters[ControlJvmHomeDir];
    unsigned line = keyLineOf(check, key);
    char below[5001];
    switch (runtimeHomeRule(value, below, sizeof below)) {
    case RuntimeHomeAbsolute:
        addFinding(check, KindRuntimeHome, QivControlFilename, line, key,
                   "%s: \"%s\" is a fixed folder, but the archive writes the runtime into the folder the "
                   "installer chooses; leave %s empty or name a folder below it such as ./jre",
                   key, value, key);
        break;
    case RuntimeHomeNoDot:
        addFinding(check, KindRuntimeHome, QivControlFilename, line, key,
                   "%s: \"%s\" does not begin with ./, so the installer takes it as a folder of its own "
                   "instead of one below the install folder; write ./%s",
                   key, value, value);
        break;
    case RuntimeHomeLeaves:
        addFinding(check, KindRuntimeHome, QivControlFilename, line, key,
                   "%s: \"%s\" names no folder below the install folder (\"..\", \".\", a colon or an empty part)",
                   key, value);
        break;
    case RuntimeHomeTop:
    case RuntimeHomeBelow:
        break;
    }
}

void checkRuntime(const RuntimeCheckSetting *setting, const PackageFiles *package, const ControlReading *reading,
                  PackageCheck *check, RuntimeFacts *out)
{
    unsigned machine = 0;
    char version[201];
    checkLaunchers(setting, check, &machine);
    checkVersion(setting, reading, check, version, sizeof version);
    if (reading->read) {
        checkArchive(package, reading, check);
        checkHome(reading, check);
    }
    facts(out, version, machine);
}

void checkPackagedJvmVersion(const ControlReading *reading, PackageCheck *check)
{
    if (!reading->read || !reading->parameters[ControlInstallJvmFrom][0] || reading->parameters[ControlJvmVersion][0])
        return;
    addFinding(check, KindRuntimeNoJvmVersion, QivControlFilename,
               keyLineOf(check, ControlKeys[ControlInstallJvmFrom]), ControlKeys[ControlJvmVersion],
               "%s names the packaged runtime but no %s is given (nor %s, which stands in for it): the installer "
               "would name the runtime's folder and registry key from an empty version (a folder such as "
               "C:\\jvm\\jre\\jre, the key \"Java Runtime Environment\\.0\"); write %s=<the runtime's version>, "
               "or pack the runtime with tavrix-pack --runtime, which writes it from the runtime's release file",
               ControlKeys[ControlInstallJvmFrom], ControlKeys[ControlJvmVersion], ControlKeys[ControlRequiredVersion],
               ControlKeys[ControlJvmVersion]);
}
