// The wizard's argument vector from the control parameters that Install
// owns, with the traces of its building; the rules are in WizardArguments.
#include "util/text.h"

#include "install/Install.h"
#include "launch/ArgumentVector.h"
#include "launch/WizardArguments.h"
#include "package/PackageFileNames.h"

static WizardTexts wizardTexts(const Install &install)
{
    WizardTexts texts;
    texts.jvmPath = install.jvmPath;
    texts.jvmExtraSwitches = install.control.jvmExtraSwitches();
    texts.classpathSwitch = install.control.classpathSwitch();
    texts.classpath = install.control.classpath();
    texts.installParameters = install.control.installParameters();
    texts.quiet = install.quiet;
    texts.propertiesInstall = install.propertiesInstall;
    return texts;
}

static void traceStep(void *context, const char *label, const char *text)
{
    ((Install *)context)->trace(label, text);
}

int Install::countParameters(const char *details)
{
    return countWizardParameters(wizardTexts(*this), details);
}

char *Install::argsString(char **argv)
{
    return argumentsLine(argv);
}

char **buildWizardArguments(Install &install, const char *details)
{
    install.trace("parameters", install.countParameters(details));
    return buildWizardVector(wizardTexts(install), details, traceStep, &install);
}
