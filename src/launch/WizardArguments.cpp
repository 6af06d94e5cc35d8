#include "util/text.h"

#include "launch/ArgumentVector.h"
#include "launch/WizardArguments.h"

static const char QuietSwitch[] = "-q";
static const char PropertiesSwitch[] = "-s";

// The number of blanks plus one, or 0 for an empty text.
static int countWords(const char *text)
{
    return text && *text ? countBlanks(text) + 1 : 0;
}

static bool needsQuotes(const char *text)
{
    return strchr(text, ' ') != NULL && strchr(text, '"') == NULL;
}

// A quiet or properties run always tells the wizard so, also without
// details: a quiet run whose wizard heard nothing of it would show the
// wizard's own window to nobody (a deployment tool's "setup.exe -q").
static bool switchGiven(const WizardTexts &texts)
{
    return texts.quiet || texts.propertiesInstall;
}

static bool detailsGiven(const WizardTexts &texts, const char *details)
{
    return switchGiven(texts) && details && *details;
}

static void report(WizardTrace trace, void *context, const char *label, const char *text)
{
    if (trace)
        trace(context, label, text);
}

int countWizardParameters(const WizardTexts &texts, const char *details)
{
    int count = 5 + countWords(texts.installParameters) + countWords(texts.jvmExtraSwitches);
    if (switchGiven(texts))
        count += 1;
    if (detailsGiven(texts, details))
        count += 1;
    return count;
}

char *argumentsLine(char *const *argv)
{
    size_t capacity = 1;
    for (char *const *entry = argv; entry && *entry; entry++)
        capacity += strlen(*entry) + 10;
    char *line = (char *)malloc(capacity);
    if (!line)
        return NULL;
    line[0] = '\0';
    for (char *const *entry = argv; entry && *entry; entry++) {
        if (entry != argv)
            textAppend(line, capacity, " ");
        if (needsQuotes(*entry)) {
            textAppend(line, capacity, "\"");
            textAppend(line, capacity, *entry);
            textAppend(line, capacity, "\"");
        } else {
            textAppend(line, capacity, *entry);
        }
    }
    return line;
}

void addClassElement(char *output, size_t capacity, const char *element, size_t length)
{
    if (output[0])
        textAppend(output, capacity, ";");
    char *copy = (char *)malloc(length + 1);
    if (!copy)
        return;
    textCopyN(copy, length + 1, element, length);
    if (strchr(copy, ' ')) {
        char *quoted = quoteArgument(copy);
        textAppend(output, capacity, quoted ? quoted : copy);
        free(quoted);
    } else {
        textAppend(output, capacity, copy);
    }
    free(copy);
}

char *launchClasspath(const char *classpath)
{
    if (!classpath)
        classpath = "";
    if (!needsQuotes(classpath))
        return textDuplicate(classpath);
    const char *start = classpath;
    while (*start == ';')
        start++;
    const char *end = classpath + strlen(classpath);
    while (end > start && end[-1] == ';')
        end--;
    // every byte may be a doubled backslash, every element gains two quotes
    size_t capacity = 2 * (size_t)(end - start) + 2 * ((size_t)countBlanks(classpath) + 1) + 1;
    for (const char *c = start; c < end; c++)
        if (*c == ';')
            capacity += 2;
    char *output = (char *)malloc(capacity);
    if (!output)
        return NULL;
    output[0] = '\0';
    const char *element = start;
    while (element < end) {
        const char *separator = (const char *)memchr(element, ';', (size_t)(end - element));
        const char *stop = separator ? separator : end;
        addClassElement(output, capacity, element, (size_t)(stop - element));
        if (!separator)
            break;
        element = separator + 1;
        if (element == end)
            break;
    }
    return output;
}

char **buildWizardVector(const WizardTexts &texts, const char *details, WizardTrace trace, void *context)
{
    int capacity = countWizardParameters(texts, details);
    char **argv = newArgumentVector(capacity);
    if (!argv)
        return NULL;
    int used = 0;
    Flag ok = 1;

    const char *jvmPath = texts.jvmPath ? texts.jvmPath : "";
    const char *name = strrchr(jvmPath, '\\');
    name = name ? name + 1 : jvmPath;
    ok = ok && appendEntry(argv, capacity, &used, name, strlen(name));

    if (texts.jvmExtraSwitches && texts.jvmExtraSwitches[0]) {
        report(trace, context, "install switches:", texts.jvmExtraSwitches);
        ok = ok && appendWords(argv, capacity, &used, texts.jvmExtraSwitches);
    }

    const char *classpathSwitch = texts.classpathSwitch ? texts.classpathSwitch : "";
    report(trace, context, "class path switch:", classpathSwitch);
    ok = ok && appendEntry(argv, capacity, &used, classpathSwitch, strlen(classpathSwitch));

    const char *given = texts.classpath ? texts.classpath : "";
    report(trace, context, "classpath:", given);
    char *classpath = launchClasspath(given);
    if (classpath && strcmp(classpath, given) != 0)
        report(trace, context, "classpath as given to the JVM:", classpath);
    ok = ok && classpath && appendEntry(argv, capacity, &used, classpath, strlen(classpath));
    free(classpath);

    report(trace, context, "install parameters:", texts.installParameters ? texts.installParameters : "");
    ok = ok && appendWords(argv, capacity, &used, texts.installParameters);

    if (switchGiven(texts)) {
        if (detailsGiven(texts, details))
            report(trace, context, "install details:", details);
        const char *option = texts.quiet ? QuietSwitch : PropertiesSwitch;
        report(trace, context, "added", option);
        ok = ok && appendEntry(argv, capacity, &used, option, strlen(option));
    }
    if (detailsGiven(texts, details)) {
        char *entry = needsQuotes(details) ? quoteArgument(details) : textDuplicate(details);
        if (entry)
            report(trace, context, "details:", entry);
        ok = ok && entry && appendEntry(argv, capacity, &used, entry, strlen(entry));
        free(entry);
    }

    if (!ok) {
        freeArgumentVector(argv);
        return NULL;
    }
    return argv;
}
