// Helpers of the JVM installation tests: the installer's eleven arguments in
// buffers of their real capacities, a fake packaged JVM archive in a
// package folder, the Windows folders pointed at test folders through the
// sandboxed registry, registry snapshots and keys that refuse writing.
// Test code only.
#ifndef TAVRIX_TESTS_JVMINSTALLSUPPORT_H
#define TAVRIX_TESTS_JVMINSTALLSUPPORT_H

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "install/Install.h"
#include "jvm/find/JvmRequest.h"

// The installer's arguments, as the install sequence owns them: the control
// parameters at the store's capacities, the JVM's path and the home folder.
struct JvmInstallArgs {
    JvmInstallArgs();
    // The request over these buffers, as Install::jvmRequest builds it (the
    // default search settings).
    JvmRequest request();
    char requiredVersion[ControlCapacities[ControlRequiredVersion]];
    char minVersion[ControlCapacities[ControlMinVersion]];
    char maxVersion[ControlCapacities[ControlMaxVersion]];
    char jvmVersion[ControlCapacities[ControlJvmVersion]];
    char jvmType[ControlCapacities[ControlJvmType]];
    char jvmCommandName[ControlCapacities[ControlJvmCommandName]];
    char installJvmFrom[ControlCapacities[ControlInstallJvmFrom]];
    char predefinedJvmInstallDir[ControlCapacities[ControlPredefinedJvmInstallDir]];
    char jvmHomeDir[ControlCapacities[ControlJvmHomeDir]];
    char jvmPath[PathCapacity];
    char homeDirectory[PathCapacity];
};

// Copies fakesfx.exe into the folder under the archive name and writes its
// settings beside it (see tests/fixtures/fakesfx); "fakejava" defaults to
// the built fake JVM.
void createFakeArchive(const std::string &folder, const std::string &archiveName,
                       const std::map<std::string, std::string> &settings = {});
struct FakeArchiveRun {
    std::string cwd;
    int argc = 0;
    std::vector<std::string> variables; // the Java option variables and CLASSPATH set in its environment
};
std::vector<FakeArchiveRun> fakeArchiveRuns(const std::string &folder);

// Points the programs folder ("ProgramFilesDir", the Program Files folder of
// an elevated run) and the Windows folder ("SystemRoot") of the sandboxed
// registry at existing folders. The shared Documents folder is pointed
// elsewhere on its own: an elevated run never runs a JVM below it.
void pointProgramsFolder(const std::string &folder);
// Points the shared Documents folder ("Common Documents") of the sandboxed
// registry at a folder.
void pointSharedDocumentsFolder(const std::string &folder);
void pointWindowsFolder(const std::string &folder);

// Every value under the key, recursively: "subkey|name" -> "type:data".
std::map<std::string, std::string> registrySnapshot(HKEY root, const std::string &key);

// Gives the key a security descriptor (SDDL) for its lifetime, then full
// access again so the sandbox can be removed.
class KeyLock {
public:
    KeyLock(HKEY root, const std::string &key, const char *sddl);
    ~KeyLock();

private:
    HKEY root;
    std::string key;
};
// read access only
extern const char ReadOnlyKeySddl[];
// read access and creation of subkeys, no value writes
extern const char CreateSubkeysOnlySddl[];

// Sets an environment variable for its lifetime (both the runtime
// library's copy and the process's).
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string &name, const std::string &value);
    ~ScopedEnvironment();

private:
    std::string name;
    std::string previous;
    bool hadPrevious;
};

// A drive letter that no drive uses, as "Q:".
std::string unusedDrive();
// The file's last-write time and content, to show that it was not touched.
std::string fileStamp(const std::string &path);

#endif
