// The one place where the install sequence's control parameters become the
// JVM request that the search, the installer and the clean-up's
// registration take.
#include "util/platform.h"

#include "install/Install.h"

JvmRequest Install::jvmRequest()
{
    JvmRequest request =
        jvmSearchRequest(jvmVersionBounds(control.requiredVersion(), control.minVersion(), control.maxVersion()),
                         control.jvmType(), control.jvmCommandName(), &control.search);
    request.packaged.jvmVersion = control.jvmVersion();
    request.packaged.installJvmFrom = control.installJvmFrom();
    request.packaged.predefinedJvmInstallDir = control.predefinedJvmInstallDir();
    request.packaged.jvmHomeDir = control.jvmHomeDir();
    return request;
}
