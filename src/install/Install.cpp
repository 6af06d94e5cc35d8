#include "install/Install.h"

static char *allocText(size_t capacity)
{
    char *text = (char *)calloc(capacity, 1);
    return text;
}

Install::Install() : winNT(0), quiet(0), propertiesInstall(0), result(InstallOtherFailure)
{
    requiredVersion = allocText(VersionCapacity);
    minVersion = allocText(VersionCapacity);
    maxVersion = allocText(VersionCapacity);
    jvmVersion = allocText(VersionCapacity);
    jvmCommandName = allocText(JvmCommandNameCapacity);
    jvmType = allocText(JvmTypeCapacity);
    installJvmFrom = allocText(InstallJvmFromCapacity);
    predefinedJvmInstallDir = allocText(PredefinedJvmInstallDirCapacity);
    jvmHomeDir = allocText(JvmHomeDirCapacity);
    jvmExtraSwitches = allocText(JvmExtraSwitchesCapacity);
    classpath = allocText(ClasspathCapacity);
    classpathSwitch = allocText(ClasspathSwitchCapacity);
    installParameters = allocText(InstallParametersCapacity);
    systemSecurity = allocText(SecurityFilenameCapacity);
    userSecurity = allocText(SecurityFilenameCapacity);
    identityDb = allocText(SecurityFilenameCapacity);
    appletUrl = allocText(AppletUrlCapacity);
    searchForJvm = allocText(SearchForJvmCapacity);
    jvmPath = allocText(PathCapacity);
    javaHome = allocText(PathCapacity);
    controlFilename = allocText(PathCapacity);
    errorText = allocText(ErrorTextCapacity);
    errorDetails = allocText(ErrorTextCapacity);
    homeDirectory[0] = '\0';
    launchCause[0] = '\0';
    defaultJvmSearchSettings(&jvmSearch);
}

Install::~Install()
{
    char *buffers[] = {requiredVersion, minVersion, maxVersion, jvmVersion, jvmCommandName, jvmType,
                       installJvmFrom, predefinedJvmInstallDir, jvmHomeDir, jvmExtraSwitches, classpath,
                       classpathSwitch, installParameters, systemSecurity, userSecurity, identityDb,
                       appletUrl, searchForJvm, jvmPath, javaHome, controlFilename, errorText, errorDetails};
    for (size_t i = 0; i < sizeof buffers / sizeof buffers[0]; i++)
        free(buffers[i]);
}
