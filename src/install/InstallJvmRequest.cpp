// The one place where the install sequence's control parameters become the
// JVM request that the search, the installer and the clean-up's
// registration take.
#include "util/platform.h"

#include "install/Install.h"

JvmRequest Install::jvmRequest()
{
    JvmRequest request = jvmSearchRequest(jvmVersionBounds(requiredVersion, minVersion, maxVersion), jvmType,
                                          jvmCommandName, &jvmSearch);
    request.packaged.jvmVersion = jvmVersion;
    request.packaged.installJvmFrom = installJvmFrom;
    request.packaged.predefinedJvmInstallDir = predefinedJvmInstallDir;
    request.packaged.jvmHomeDir = jvmHomeDir;
    return request;
}
