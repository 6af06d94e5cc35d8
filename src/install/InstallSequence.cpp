// The install job in its fixed order: environment, control file, search for
// an installed JVM, the packaged JVM when none fits, security files, the
// wizard with one retry through the packaged JVM, clean-up. Every failure
// ends in one error message composed here.
#include "util/platform.h"

#include "control/GetParameters.h"
#include "install/AdminCheck.h"
#include "install/Install.h"
#include "install/ProcessGlobals.h"
#include "jvm/find/FindJvm.h"
#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmVersion.h"
#include "jvm/install/InstallJvm.h"
#include "security/Security.h"
#include "util/RunRights.h"
#include "package/PackageFileNames.h"


static const char DiskSpaceText[] =
    "Are the destination or temporary directories out of disk space?\r\r    See errors.log for other possible causes.";
static const char OtherCausesText[] =
    "Other possible causes for errors:\n    * Read/write access rights to the 'temp' and installation directories?\n"
    "    * OS need to be patched to run Java apps?\n"
    "    * Anti-virus software installed that won't permit unknonwn executable or JAR files to run?";
static const char LaunchFailureText[] =
    "Unable to start the install wizard.\r\rIs there a \"java\" command in the path that doesn't start the "
    "JRE?\r\rIf there is, remove it and try the installer again.";

enum { VersionTextCapacity = 5001 };

// The finder and the JVM installer write the launcher name into the store and
// the JVM's path into jvmPath, each bounded by its own capacity.
static_assert(ControlCapacities[ControlJvmCommandName] >= JvmCommandNameSize &&
                  ControlCapacities[ControlJvmCommandName] >= JvmInstallPathCapacity,
              "the launcher name's buffer holds what the finder and the JVM installer write");
static_assert((size_t)PathCapacity >= (size_t)JvmExecutablePathSize &&
                  (size_t)PathCapacity >= (size_t)JvmInstallPathCapacity,
              "jvmPath holds what the finder and the JVM installer write");

Flag Install::install(Flag quietSwitch, Flag propertiesSwitch, const char *details)
{
    if (!details)
        details = "";
    trace("");
    trace("Preparing Java install wizard");
    quiet = quietSwitch;
    trace("Quite install", quiet);
    propertiesInstall = propertiesSwitch;
    trace("Properties install", propertiesInstall);
    if (quiet || propertiesInstall) {
        setQuietMode(1);
        trace("set status quite");
    }
    showStatusMessage(1);

    errorText[0] = '\0';
    errorDetails[0] = '\0';
    launchCause[0] = '\0';
    bool installedByThisRun = false;
    bool launched = false;
    // each step that fails names itself here; a set-up that fails stays "other"
    result = InstallOtherFailure;

    if (getEnvironmentSetup()) {
        Flag gotParameters = getParams();
        Flag plugin = jvmRequest().launcher.pluginOnly();
        if (!gotParameters) {
            result = InstallControlFileFailed;
            logAndTrace("unable to get parameters");
        } else if (isJvmInstalled() || (installedByThisRun = installTheJvm())) {
            if (!addSecurity(plugin) && plugin) {
                result = InstallSecurityFailed;
                textCopy(errorText, ErrorTextCapacity, "Unable to add Java security files.");
                textCopy(errorDetails, ErrorTextCapacity, DiskSpaceText);
            } else {
                showStatusMessage(2);
                launched = runJavaInstaller(details);
                if (!launched && !installedByThisRun) {
                    // the JVM the system had did not start the wizard: once
                    // more with the packaged JVM
                    showStatusMessage(4);
                    if (installTheJvm()) {
                        showStatusMessage(5);
                        launched = runJavaInstaller(details);
                    }
                }
                if (!launched) {
                    // also when the retry's installation failed: the wizard is
                    // what did not start
                    result = InstallWizardNotStarted;
                    textCopy(errorText, ErrorTextCapacity, LaunchFailureText);
                    textFormat(errorDetails, ErrorTextCapacity, "%s\n%s", OtherCausesText, DiskSpaceText);
                }
            }
        }
    }

    if (launched) {
        result = wizardResult();
        cleanUp(1);
        if (showDialogFilename && *showDialogFilename)
            remove(showDialogFilename);
        return 1;
    }

    if (!errorText[0])
        textFormat(errorText, ErrorTextCapacity, "Unable to install application.\r\r%s", DiskSpaceText);
    if (!errorDetails[0])
        textCopy(errorDetails, ErrorTextCapacity, OtherCausesText);
    logAndTrace(errorText);
    logAndTrace(errorDetails);
    if (result == InstallWizardNotStarted && launchCause[0])
        logAndTrace(launchCause);
    showError(errorText, errorDetails);
    cleanUp(0);
    if (showDialogFilename && *showDialogFilename)
        remove(showDialogFilename);
    return 0;
}

InstallResult Install::wizardResult()
{
    if (!wizardResultAnswer(control.wizardResult()))
        return InstallSucceeded;
    // The package asked for the wizard's own result: its exit code, whatever
    // it is, once the start is proved. A code other than 0 goes to
    // errors.log, which tells it apart from the toolkit's own codes.
    char note[200];
    textFormat(note, sizeof note,
               "The install wizard ended with exit code %d, the installer's own result (%s=%s): installer.exe "
               "ends with it",
               wizardExitCode, ControlKeys[ControlWizardResult], control.wizardResult());
    if (wizardExitCode != 0)
        logAndTrace(note);
    else
        trace(note);
    return (InstallResult)wizardExitCode;
}

// The reader lives for this one call, and what it read stays in control. The window and the quiet
// mode are set first because getParameters may report failures itself.
Flag Install::getParams()
{
    GetParameters *parameters = new GetParameters();
    parameters->setHwnd(hDlgMain);
    // a quiet or properties install shows no box of any kind: the reader's
    // failures then go to the logs only
    parameters->setQuietMode(isQuietMode());
    Flag read = parameters->getParameters(&control);
    delete parameters;
    return read;
}

Flag Install::isJvmInstalled()
{
    const char *searchForJvm = control.searchForJvm();
    // "no" and "none", in any letter case, skip the search, and the 0 sends install on to the
    // packaged JVM. An empty or other value searches.
    if (searchForJvm[0] && (textCompareNoCase(searchForJvm, "no") == 0 || textCompareNoCase(searchForJvm, "none") == 0)) {
        trace("Search for JVM:", searchForJvm);
        return 0;
    }
    FindJvm *finder = new FindJvm();
    finder->setHwnd(hDlgMain);
    showStatusMessage(3);
    JvmRequest request = jvmRequest();
    Flag found = finder->isJvmInstalled(&request, jvmPath);
    if (found) {
        trace("Found correct version of JVM:", jvmPath);
        // javaHome is derived from the jvmPath the finder has just written, and addSecurity needs
        // it later. The 0 and the empty folder in the record say that this run installed nothing.
        getJavaHomeDir(javaHome);
        logJvmLocation(0, "", configureWinReg());
    } else {
        trace("Correct version of JVM was not found in common locations");
    }
    delete finder;
    return found;
}

// Checks from the cheapest obstacle to the real work: no packaged JVM named, its archive absent,
// rights lacking, then the installation. Each branch that fails sets result and both texts, which
// install shows unless the wizard's own failure replaces them. Without memory for the version text
// it returns 0 and leaves them as they were.
Flag Install::installTheJvm()
{
    char *versionText = (char *)malloc(VersionTextCapacity);
    if (!versionText)
        return 0;
    // An exact version goes before a range: a minimum of 1.4 and a maximum of 1.6 read "1.4 -
    // 1.6", and a minimum of 1.5 alone reads "1.5 or a later version".
    if (control.requiredVersion()[0])
        textCopy(versionText, VersionTextCapacity, control.requiredVersion());
    else if (control.maxVersion()[0])
        textFormat(versionText, VersionTextCapacity, "%s - %s", control.minVersion(), control.maxVersion());
    else
        textFormat(versionText, VersionTextCapacity, "%s or a later version", control.minVersion());

    Flag installed = 0;
    // Declared outside the chain because a condition below assigns it and that branch's message
    // uses it.
    AdminStep step = (AdminStep)0;
    if (!control.installJvmFrom()[0]) {
        result = InstallNoSuitableJvm;
        textFormat(errorText, ErrorTextCapacity, "The correct version of the %s was not found on your system.",
                   control.jvmType());
        textFormat(errorDetails, ErrorTextCapacity, "Please install %s %s and then restart this installation program.",
                   control.jvmType(), versionText);
    } else if (_access(control.installJvmFrom(), 0) != 0) {
        result = InstallPackagedJvmMissing;
        textFormat(errorText, ErrorTextCapacity, "Unable to find %s %s on your system.", control.jvmType(),
                   versionText);
        textCopy(errorDetails, ErrorTextCapacity, "Please install the JVM and re-start this installer.");
    } else if (!runIsElevated() &&
               (step = firstAdminStep(stepsBeyondThisRun(control.predefinedJvmInstallDir(), configureWinReg()))) != 0) {
        // checked before the installation changes anything; an elevated
        // run reads nothing more here
        result = InstallNeedsAdministrator;
        textFormat(errorText, ErrorTextCapacity, "This installation needs administrator rights: %s.",
                   adminStepText(step));
        textCopy(errorDetails, ErrorTextCapacity,
                 "Start it again as an administrator, or ask the publisher for a package that installs for one "
                 "user.");
    } else {
        showStatusMessage(4);
        trace("attempting to install jvm", control.jvmVersion());
        installed = _installTheJvm();
        if (!installed) {
            result = InstallPackagedJvmFailed;
            textFormat(errorText, ErrorTextCapacity, "Unable to install %s %s. %s", control.jvmType(),
                       control.jvmVersion(), DiskSpaceText);
            textCopy(errorDetails, ErrorTextCapacity, OtherCausesText);
        }
    }
    free(versionText);
    return installed;
}

Flag Install::_installTheJvm()
{
    InstallJvm *installer = new InstallJvm();
    installer->setHwnd(hDlgMain);
    // Asked before the installation and kept for the record written after it.
    Flag registerJvm = installer->configureWinReg();
    JvmRequest request = jvmRequest();
    Flag installed = installer->installJvm(&request, jvmPath, homeDirectory);
    if (installed) {
        // The record names the JVM that will run the wizard: jvmPath, also
        // when the installer reused a valid JVM already in the chosen folder
        // rather than unpacking one.
        getJavaHomeDir(javaHome);
        // jvmInstalled belongs to the installer, so it has to be read before the delete below.
        logJvmLocation(installer->jvmInstalled ? 1 : 0, control.predefinedJvmInstallDir(), registerJvm);
    }
    delete installer;
    return installed;
}

// Relies on javaHome and homeDirectory being filled, so it comes after getEnvironmentSetup and
// after a JVM was found or installed.
Flag Install::addSecurity(Flag plugin)
{
    Security *security = new Security();
    Flag added = security->addSecurity(control.systemSecurity(), control.userSecurity(), control.identityDb(),
                                       javaHome, homeDirectory, plugin);
    delete security;
    return added;
}

// Works out the home folder from jvmPath, so that has to be set first. output must hold
// PathCapacity bytes, as javaHome does; without memory it is left unchanged.
void Install::getJavaHomeDir(char *output)
{
    char *work = (char *)malloc(PathCapacity);
    if (!work)
        return;
    // getJavaHomeDirectory is given a copy, so jvmPath stays intact for the launch whatever
    // happens to the work text.
    textCopy(work, PathCapacity, jvmPath);
    getJavaHomeDirectory(work, output, PathCapacity);
    trace("jvm home dir", output);
    free(work);
}
