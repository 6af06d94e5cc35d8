// A fresh unpack folder with "install.jar", the show file and a trace file,
// a fake Java home (in a folder with a blank) whose javaw.exe plays the
// wizard, and an Install object set up with the ten-entry example.
#ifndef TAVRIX_TESTS_LAUNCHFIXTURE_H
#define TAVRIX_TESTS_LAUNCHFIXTURE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeJvm.h"
#include "TestSupport.h"

#include "install/Install.h"
#include "install/ProcessGlobals.h"

class LaunchTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        home = folder->file("Java Home");
        FakeJvm::createHome(home, {"javaw.exe", "java.exe"});
        writeFileText("install.jar", "PK");
        writeFileText("jinstall.log", "");
        showPath = folder->file("__qivshow.sem");
        writeFileText(showPath, "ok\n");
        showDialogFilename = &showPath[0];
        install.reset(new Install());
        textCopy(install->jvmPath, PathCapacity, (home + "\\bin\\javaw.exe").c_str());
        install->control.set(ControlJvmExtraSwitches, "-Xmx64m -Dtavrix.run=1");
        install->control.set(ControlClasspathSwitch, "-classpath");
        install->control.set(ControlClasspath, ".;install.jar");
        install->control.set(ControlInstallParameters, "com.tavrix.Wizard one two");
    }

    void TearDown() override
    {
        install.reset();
        showDialogFilename = NULL;
        SandboxTest::TearDown();
    }

    void settings(const std::map<std::string, std::string> &values) { FakeJvm::writeSettings(home, values); }

    std::vector<FakeJvmRun> runs() const { return FakeJvm::runs(home); }

    // argv of the last run as the child parsed it; empty when nothing ran
    std::vector<std::string> childArgs() const
    {
        std::vector<FakeJvmRun> all = runs();
        return all.empty() ? std::vector<std::string>() : all.back().args;
    }

    // "name=present" / "name=absent" lines the wizard noted at its start
    std::vector<std::string> probes() const { return splitLines(readFileText(home + "\\fakejava-probe.txt")); }

    std::string home;
    std::string showPath;
    std::unique_ptr<Install> install;
};

// The words of the ten-entry example as the child receives them.
inline std::vector<std::string> exampleArgs()
{
    return {"javaw.exe", "-Xmx64m", "-Dtavrix.run=1", "-classpath", ".;install.jar", "com.tavrix.Wizard", "one", "two"};
}

#endif
