/*
 * Gives an Install its heap text buffers and releases them again; calloc zeroes them, so they read
 * as empty text until a step writes.
 */
#include "install/Install.h"

static char *allocText(size_t capacity)
{
    char *text = (char *)calloc(capacity, 1);
    return text;
}

Install::Install() : winNT(0), wizardExitCode(0), quiet(0), propertiesInstall(0), result(InstallOtherFailure)
{
    jvmPath = allocText(PathCapacity);
    javaHome = allocText(PathCapacity);
    errorText = allocText(ErrorTextCapacity);
    errorDetails = allocText(ErrorTextCapacity);
    homeDirectory[0] = '\0';
    launchCause[0] = '\0';
}

Install::~Install()
{
    char *buffers[] = {jvmPath, javaHome, errorText, errorDetails};
    // free accepts null, so a failed allocation needs no check.
    for (size_t i = 0; i < sizeof buffers / sizeof buffers[0]; i++)
        free(buffers[i]);
}
