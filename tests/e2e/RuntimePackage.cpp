#include "RuntimePackage.h"

#include "E2eHarness.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"

std::string randomBytes(size_t count, unsigned seed)
{
    std::string bytes;
    bytes.reserve(count);
    for (size_t i = 0; i < count; i++) {
        seed = seed * 1103515245 + 12345;
        bytes += (char)(seed >> 16);
    }
    return bytes;
}

void E2eRuntimePackageTest::makeRuntimePackageFolders(const std::string &hint)
{
    base = scratchFolder(hint);
    package = base + "\\demo";
    runtime = base + "\\runtime";
    downloads = base + "\\Downloads";
    temp = base + "\\Temp";
    for (const std::string &folder : {package, runtime, downloads, temp})
        makeFolders(folder);
    installer = productProgram("installer.exe");
}

void E2eRuntimePackageTest::writeFakeRuntime(const std::map<std::string, std::string> &settings,
                                             const std::string &release, size_t modulesBytes, unsigned seed)
{
    FakeJvm::createHome(runtime, {"java.exe", "javaw.exe"}, settings);
    writeFileText(runtime + "\\release", release);
    makeFolders(runtime + "\\lib");
    writeFileText(runtime + "\\lib\\modules", randomBytes(modulesBytes, seed));
}

std::string E2eRuntimePackageTest::writePackageWithARegisteredJvm(size_t modulesBytes, unsigned seed)
{
    std::string jre = scratchFolder("jre17");
    FakeJvm::createHome(jre, {"java.exe", "javaw.exe"}, {{"version", "17.0.2"}});
    registerJvm("Java Runtime Environment", "17", jre, "0");
    writeFakeRuntime({{"version", "17.0.9"}}, "JAVA_VERSION=\"17.0.9\"\n", modulesBytes, seed);
    writeFileText(package + "\\install.jar", "jar");
    writeFileText(package + "\\qiv.control", "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n"
                                             "jvmSelfExtractor=runtime-setup.exe\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    return jre;
}

int E2eRuntimePackageTest::packWithRuntime(const std::string &out, bool nsiOnly, std::string *output)
{
    std::vector<std::string> argv = {packProgram(), "--arch", machineOf(installer), "--programs",
                                     unixPathOf(installer.substr(0, installer.find_last_of('\\'))),
                                     "--runtime", unixPathOf(runtime), "--out", unixPathOf(out)};
    if (nsiOnly)
        argv.push_back("--nsi-only");
    argv.push_back(unixPathOf(package));
    return runLinuxCommand(argv, output);
}
