// The scenarios of a package packed with its own runtime (tavrix-pack
// --runtime): the package folder, the runtime folder, the download folder
// the setup program goes to and the temporary folder of its run, all in one
// scratch folder; the fake JVM as the runtime; the pack itself.
#ifndef TAVRIX_TESTS_E2E_RUNTIMEPACKAGE_H
#define TAVRIX_TESTS_E2E_RUNTIMEPACKAGE_H

#include <map>
#include <string>

#include "E2eFixture.h"

// count bytes that do not compress, the same for the same seed
std::string randomBytes(size_t count, unsigned seed);

class E2eRuntimePackageTest : public E2eTest {
protected:
    // Makes the folders in a scratch folder named after hint; installer:
    // the shipped installer.exe, whose machine and folder the pack takes.
    void makeRuntimePackageFolders(const std::string &hint);
    // The fake JVM as the runtime: java.exe and javaw.exe with these
    // settings, the release file's text, lib\modules of random bytes.
    void writeFakeRuntime(const std::map<std::string, std::string> &settings, const std::string &release,
                          size_t modulesBytes, unsigned seed);
    // A package whose runtime is not needed: a fitting fake JRE 17.0.2 is
    // registered (its home returned), the fake runtime 17.0.9 has
    // modulesBytes of random bytes, qiv.control names its archive. The
    // setup program unpacks the archive but installer.exe does not run it,
    // so nothing of the runtime stays on the machine.
    std::string writePackageWithARegisteredJvm(size_t modulesBytes, unsigned seed);
    // tavrix-pack on the package with the runtime, writing out (the NSIS
    // script and its files with nsiOnly); its exit code and output.
    int packWithRuntime(const std::string &out, bool nsiOnly, std::string *output);

    std::string base, package, runtime, downloads, temp, installer;
};

#endif
