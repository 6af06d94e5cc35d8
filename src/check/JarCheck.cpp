#include "util/text.h"

#include "check/JarArchive.h"
#include "check/JarCheck.h"
#include "check/JarSwitchCheck.h"
#include "package/PackageFileNames.h"

const char StarterClassName[] = "TavrixStart";

static const char *const CommandKey = ControlKeys[ControlInstallParameters];

// The next blank-separated word of text from *at into word.
static void nextWord(const char *text, size_t *at, char *word, size_t capacity)
{
    while (text[*at] == ' ' || text[*at] == '\t')
        (*at)++;
    size_t start = *at;
    while (text[*at] && text[*at] != ' ' && text[*at] != '\t')
        (*at)++;
    textCopyN(word, capacity, text + start, *at - start);
}

// JVM options before the class (-Dname=value, -cp <path>); "-jar" names no
// class the check can see.
static void nextClassWord(const char *text, size_t *at, char *word, size_t capacity)
{
    for (;;) {
        nextWord(text, at, word, capacity);
        if (word[0] != '-')
            return;
        if (strcmp(word, "-jar") == 0 || strcmp(word, "--jar") == 0) {
            word[0] = '\0';
            return;
        }
        if (strcmp(word, "-cp") == 0 || strcmp(word, "-classpath") == 0 || strcmp(word, "--class-path") == 0)
            nextWord(text, at, word, capacity);
    }
}

void startedClassOf(const char *loaderJavaCommand, char *startedClass, size_t capacity, Flag *throughStarter)
{
    size_t at = 0;
    nextClassWord(loaderJavaCommand, &at, startedClass, capacity);
    *throughStarter = strcmp(startedClass, StarterClassName) == 0;
    if (*throughStarter)
        nextWord(loaderJavaCommand, &at, startedClass, capacity);
}

static bool hasWords(const char *text)
{
    for (; *text; text++)
        if (*text != ' ' && *text != '\t')
            return true;
    return false;
}

bool namesStarterClass(const char *loaderJavaCommand)
{
    char started[JarNameCapacity];
    Flag throughStarter = 0;
    startedClassOf(loaderJavaCommand, started, sizeof started, &throughStarter);
    return throughStarter != 0;
}

// The Java release of a version text: "1.8.0_401" is 8, "17.0.2" is 17.
static unsigned javaReleaseOf(const char *version)
{
    unsigned first = 0, second = 0;
    const char *c = version;
    if (!isdigit((unsigned char)*c))
        return 0;
    while (isdigit((unsigned char)*c) && first < 100000)
        first = first * 10 + (unsigned)(*c++ - '0');
    if (first != 1)
        return first;
    if (*c != '.' || !isdigit((unsigned char)c[1]))
        return 1;
    c++;
    while (isdigit((unsigned char)*c) && second < 100000)
        second = second * 10 + (unsigned)(*c++ - '0');
    return second;
}

unsigned newestJavaOfRule(const char *requiredVersion, const char *maxVersion)
{
    if (requiredVersion[0])
        return javaReleaseOf(requiredVersion);
    return maxVersion[0] ? javaReleaseOf(maxVersion) : 0;
}

// True when every element of the class path is "." or install.jar, so the
// check knows every place the class can come from.
static bool classpathIsKnown(const char *classpath)
{
    char *copy = textDuplicate(classpath);
    if (!copy)
        return false;
    bool known = true;
    for (char *element = copy; element && known;) {
        char *next = strchr(element, ';');
        if (next)
            *next++ = '\0';
        if (strcmp(element, ".") != 0 && strcmp(element, "./") != 0 &&
            textCompareNoCase(element, InstallJarFilename) != 0)
            known = false;
        element = next;
    }
    free(copy);
    return known;
}

static bool classInFolder(const PackageFiles *files, const char *dotted)
{
    char name[JarNameCapacity + 8];
    textCopy(name, sizeof name, dotted);
    for (char *c = name; *c; c++)
        if (*c == '.')
            *c = '/';
    textAppend(name, sizeof name, ".class");
    return isPackageRelativeName(name) && files->probe(files->context, name) == PackageFile;
}

static void readInstallJar(const PackageFiles *files, const char *startedClass, JarFacts *jar)
{
    memset(jar, 0, sizeof *jar);
    textCopy(jar->startedClass, sizeof jar->startedClass, startedClass);
    char *bytes = NULL;
    size_t length = 0;
    PackageEntry entry = files->read(files->context, InstallJarFilename, &bytes, &length);
    if (entry != PackageFile) {
        if (entry == PackageUnreadable)
            jar->state = jarReaderAvailable() ? JarUnreadable : JarNoReader;
        return;
    }
    readJarFacts(bytes, length, startedClass, jar);
    free(bytes);
}

static void checkEmptyCommand(const JarFacts *jar, unsigned line, PackageCheck *check)
{
    if (jar->mainClass[0])
        addFinding(check, KindNoLoaderCommand, QivControlFilename, line, CommandKey,
                   "%s is empty: the JVM starts with no class (\"Could not find or load main class\"); install.jar's "
                   "Main-Class is %s: write %s=%s%s%s",
                   CommandKey, jar->mainClass, CommandKey, jar->provingClass[0] ? "" : StarterClassName,
                   jar->provingClass[0] ? "" : " ", jar->mainClass);
    else
        addFinding(check, KindNoLoaderCommand, QivControlFilename, line, CommandKey,
                   "%s is empty: the JVM starts with no class (\"Could not find or load main class\"); write "
                   "%s=<main class> (or %s=%s <main class> for a jar that does not create __qivwizard.sem)",
                   CommandKey, CommandKey, CommandKey, StarterClassName);
}

static void checkStarter(const PackageFiles *files, const JarFacts *jar, Flag packSource, unsigned line,
                         PackageCheck *check)
{
    if (!jar->startedClass[0])
        addFinding(check, KindNoLoaderCommand, QivControlFilename, line, CommandKey,
                   "%s=%s names no class for %s to start: write %s=%s %s", CommandKey, StarterClassName,
                   StarterClassName, CommandKey, StarterClassName, jar->mainClass[0] ? jar->mainClass : "<main class>");
    if (!packSource && !(files->probe(files->context, StarterClassFilename) == PackageFile))
        addFinding(check, KindNoStarterClass, "", 0, StarterClassFilename,
                   "%s names %s, and %s is not in the package: the JVM cannot start the wizard (tavrix-pack adds "
                   "it from dist/java)",
                   CommandKey, StarterClassName, StarterClassFilename);
}

static void checkClassInJar(const PackageFiles *files, const ControlReading *reading, const JarFacts *jar,
                            unsigned line, PackageCheck *check)
{
    if (jar->state != JarRead || !jar->startedClass[0] || jar->startedFound)
        return;
    if (!classpathIsKnown(reading->parameters[ControlClasspath]) || classInFolder(files, jar->startedClass))
        return;
    if (jar->mainClass[0])
        addFinding(check, KindClassNotInJar, QivControlFilename, line, CommandKey,
                   "%s starts %s, which install.jar does not hold (its Main-Class is %s): write %s=%s%s%s", CommandKey,
                   jar->startedClass, jar->mainClass, CommandKey, jar->provingClass[0] ? "" : StarterClassName,
                   jar->provingClass[0] ? "" : " ", jar->mainClass);
    else
        addFinding(check, KindClassNotInJar, QivControlFilename, line, CommandKey,
                   "%s starts %s, which install.jar does not hold: the wizard cannot start", CommandKey,
                   jar->startedClass);
}

static void checkProof(const JarFacts *jar, const char *command, Flag throughStarter, unsigned line,
                       PackageCheck *check)
{
    if (jar->state != JarRead || !jar->startedFound || throughStarter || jar->provingClass[0])
        return;
    addFinding(check, KindStartNotProved, QivControlFilename, line, CommandKey,
               "no class of install.jar creates __qivwizard.sem, so the wizard never proves its start: the install "
               "ends with exit code 6 after the wizard ran (and runs it again with a packaged JVM); write "
               "%s=%s %s",
               CommandKey, StarterClassName, command);
}

// The lowest Java the rule accepts (jvmMinVersion, when no required version
// stands in its place) cannot load a class compiled for a newer one: every
// JVM between them is taken and fails.
static void checkClassAboveMinimum(const ControlReading *reading, const JarFacts *jar, unsigned needed,
                                   PackageCheck *check)
{
    const char *minimum = reading->parameters[ControlMinVersion];
    if (reading->parameters[ControlRequiredVersion][0] || !minimum[0])
        return;
    unsigned lowest = javaReleaseOf(minimum);
    if (!lowest || needed <= lowest)
        return;
    const char *key = ControlKeys[ControlMinVersion];
    char range[64];
    if (lowest + 1 == needed)
        textFormat(range, sizeof range, "Java %u", lowest);
    else
        textFormat(range, sizeof range, "Java %u to %u", lowest, needed - 1);
    addFinding(check, KindClassTooNew, QivControlFilename, keyLineOf(check, key), key,
               "%s is class file %u (Java %u), and %s=%s also accepts %s, which fail to load it: compile with "
               "--release %u (javac, or Maven's maven.compiler.release), or write %s=%u",
               jar->startedClass, jar->startedMajor, needed, key, minimum, range, lowest, key, needed);
}

static void checkClassVersion(const ControlReading *reading, const JarFacts *jar, PackageCheck *check)
{
    if (jar->state != JarRead || !jar->startedFound || !jar->startedMajor)
        return;
    const char *required = reading->parameters[ControlRequiredVersion];
    const char *maximum = reading->parameters[ControlMaxVersion];
    unsigned newest = newestJavaOfRule(required, maximum);
    unsigned needed = javaReleaseOfClassFile(jar->startedMajor);
    if (!newest || needed <= newest) {
        checkClassAboveMinimum(reading, jar, needed, check);
        return;
    }
    const char *key = required[0] ? ControlKeys[ControlRequiredVersion] : ControlKeys[ControlMaxVersion];
    unsigned line = keyLineOf(check, key);
    addFinding(check, KindClassTooNew, QivControlFilename, line, key,
               "%s is class file %u (Java %u), and %s=%s%s accepts no JVM newer than Java %u: every JVM the search "
               "takes fails to load it; write jvmMinVersion=%u in place of %s (or compile the class for Java %u, "
               "javac --release %u)",
               jar->startedClass, jar->startedMajor, needed, key, required[0] ? required : maximum,
               line ? "" : " (the default without jvmMinVersion)", newest, needed, key, newest, newest);
}

void checkWizardStart(const PackageFiles *files, const ControlReading *reading, Flag packSource, PackageCheck *check)
{
    if (!reading->read)
        return;
    const char *command = reading->parameters[ControlInstallParameters];
    char started[JarNameCapacity];
    Flag throughStarter = 0;
    // with "-jar" the loader words are the Main-Class's arguments
    bool jarSwitch = startsJarMainClass(reading);
    if (jarSwitch)
        started[0] = '\0';
    else
        startedClassOf(command, started, sizeof started, &throughStarter);
    JarFacts *jar = (JarFacts *)malloc(sizeof *jar);
    if (!jar)
        return;
    free(check->jar);
    check->jar = jar;
    if (jarSwitch) {
        if (!jarSwitchNamesInstallJar(reading)) {
            memset(jar, 0, sizeof *jar); // another jar: not one the checker reads
            return;
        }
        readInstallJar(files, "", jar);
        if (jar->state == JarRead && jar->mainClass[0]) {
            textCopy(started, sizeof started, jar->mainClass);
            readInstallJar(files, started, jar);
        }
        jar->startedByJarSwitch = 1;
        checkJarSwitchStart(reading, jar, check);
        checkClassVersion(reading, jar, check);
        return;
    }
    readInstallJar(files, started, jar);
    unsigned line = keyLineOf(check, CommandKey);
    if (!hasWords(command)) {
        checkEmptyCommand(jar, line, check);
        return;
    }
    if (!started[0] && !throughStarter)
        return; // "-jar": the class is not named here
    if (throughStarter)
        checkStarter(files, jar, packSource, line, check);
    checkClassInJar(files, reading, jar, line, check);
    checkProof(jar, command, throughStarter, line, check);
    checkClassVersion(reading, jar, check);
}
