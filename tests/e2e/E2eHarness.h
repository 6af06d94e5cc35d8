// End-to-end harness: builds an install package in a fresh folder, runs the
// real installer.exe on it as a child process under Wine, and watches the
// child's windows from the outside (FindWindow / EnumWindows).
#ifndef TAVRIX_TESTS_E2E_HARNESS_H
#define TAVRIX_TESTS_E2E_HARNESS_H

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// A fresh unpack folder and a separate start folder (the folder the user
// started the install from). Both trees go when the object goes.
class InstallPackage {
public:
    explicit InstallPackage(const std::string &hint);
    ~InstallPackage();

    const std::string &folder() const { return unpack; }
    const std::string &startFolder() const { return start; }
    std::string file(const std::string &name) const { return unpack + "\\" + name; }

    // dist\x64\installer.exe, or the build named by TAVRIX_E2E_INSTALLER
    // (to show that a scenario fails on a build without a safeguard)
    void addInstaller();
    void addInstaller(const std::string &exe); // another build of it
    void addCleanupProgram();                  // the fake clean-up program as cleanup.exe
    void addShippedCleanupProgram();           // the real one (productProgram) as cleanup.exe
    void writeControl(const std::string &text);
    void writeStartDir(const std::string &text);   // "startdir.txt", as given
    void pointStartDirAtStartFolder();
    void addFile(const std::string &name, const std::string &content);
    void copyFile(const std::string &from, const std::string &name);
    // "META-INF\MANIFEST.MF" listing the names (each created when missing)
    void addManifest(const std::vector<std::string> &names);
    // the files every package holds: fake TestJvm.class, install.jar, cleanup.exe,
    // a manifest listing the first two, startdir.txt naming the start folder
    void addStandardFiles();

private:
    std::string unpack;
    std::string start;
};

// The registry helpers below work in the view the program under test reads
// (productRegistryView: the 32-bit view for the shipped 32-bit build).

// Saves a registry key of the prefix's real registry (root HKLM or HKCU) and
// removes it, so that a scenario starts from a known state; puts back what
// was there when the object goes.
class RegistryKeyGuard {
public:
    RegistryKeyGuard(HKEY root, const std::string &path);
    ~RegistryKeyGuard();

private:
    HKEY root;
    std::string path;
    std::string backup;
    bool existed;
};

// Saves one value of the prefix's real registry and puts it back (or removes
// it, when it was absent) when the object goes.
class RegistryValueGuard {
public:
    RegistryValueGuard(HKEY root, const std::string &key, const std::string &value);
    ~RegistryValueGuard();

private:
    HKEY root;
    std::string key;
    std::string value;
    bool existed;
    DWORD type;
    std::vector<BYTE> data;
};

// Registry helpers on the real registry of the prefix.
void setRegistryString(HKEY root, const std::string &key, const std::string &value, const std::string &data);
// HKLM\SOFTWARE\JavaSoft\<product>\<version> with "JavaHome" (and "MicroVersion" when given).
void registerJvm(const std::string &product, const std::string &version, const std::string &javaHome,
                 const std::string &microVersion = "");

// A window of the child seen by the watcher.
struct SeenWindow {
    HWND window = nullptr;
    std::string className;
    std::wstring title;
    std::wstring text; // control 104 of the status dialog, the text of a box
    DWORD firstSeen = 0; // milliseconds since the start of the run
    DWORD lastSeen = 0;
};

// How a run is started, beyond its package and arguments.
struct RunSettings {
    // The Unix locale (LC_ALL) the child's Wine process starts under, for
    // instance "fr_FR.UTF-8"; empty: the test program's own. Wine takes the
    // locale from the Unix environment, which a Windows parent cannot change
    // for its child, so such a run is started through the Linux "env" and
    // Wine's loader, and the harness then finds the child by its program path.
    std::string unixLocale;
    // Started as a new Wine process from Linux (as a locale run is), which
    // builds its environment as a new logon's programs get theirs: with the
    // variables of HKCU\Environment. A child of the test program only
    // inherits the test's own environment. Give it in the braces
    // (RunSettings{"", true}): the struct has no constructor.
    bool newLogonEnvironment;
};

// One run of installer.exe: started in the package folder with the given
// argument text; a watcher thread records every visible top-level window of
// the child every 25 ms. An unfinished child is ended when the object goes.
class InstallerRun {
public:
    // currentFolder: where the program runs (its unpack folder); empty: the
    // package folder, where the program itself lies
    InstallerRun(const InstallPackage &package, const std::string &arguments,
                 const std::string &currentFolder = "");
    // in the package folder, started as the settings say
    InstallerRun(const InstallPackage &package, const std::string &arguments, const RunSettings &settings);
    ~InstallerRun();

    bool started() const { return process != nullptr; }
    bool running() const;
    // Waits for the end; false on time-out (the child is then ended).
    bool waitForEnd(DWORD timeoutMs);
    DWORD exitCode() const;
    DWORD elapsed() const; // since the start

    // Waits until a visible window of the child with this title appears.
    HWND waitForWindow(const wchar_t *title, DWORD timeoutMs);
    // Waits until the window is gone or hidden; false on time-out.
    bool waitForWindowGone(HWND window, DWORD timeoutMs);
    // Every visible window seen so far.
    std::vector<SeenWindow> seenWindows();
    // The status dialog's text or the message box's text as shown.
    static std::wstring statusText(HWND dialog);
    static std::wstring boxText(HWND box);

private:
    static DWORD WINAPI watch(LPVOID self);
    void look();
    void start(const InstallPackage &package, const std::string &arguments, const std::string &currentFolder,
               const RunSettings &settings);
    void startDirectly(const std::string &program, const std::string &commandLine, const std::string &folder);
    // through the Linux "env" and Wine's loader; LC_ALL set when locale is not empty
    void startFromLinux(const std::string &program, const std::string &arguments, const std::string &folder,
                        const std::string &locale);

    HANDLE process = nullptr;
    DWORD processId = 0;
    DWORD startTick = 0;
    HANDLE watcher = nullptr;
    volatile LONG stopWatching = 0;
    CRITICAL_SECTION lock;
    std::vector<SeenWindow> seen;
};

// Titles of the program's windows.
extern const wchar_t StatusDialogTitle[]; // L"Installer"
extern const wchar_t ErrorBoxTitle[];     // L"Tavrix Installer: Error"

// Saves the window's area of the screen as a 24-bit BMP file.
bool saveWindowPicture(HWND window, const std::string &path);

// Waits until no process of the prefix runs a program file of this name
// (any folder), at most timeoutMs; false on time-out. Every Wine process
// rewrites the user's locale name from its own Unix locale when it starts, so
// a scenario that depends on the locale waits first for the stragglers of
// earlier runs (the clean-up program is started and not waited for).
bool waitForProgramsGone(const char *programName, DWORD timeoutMs);

// The program names (lower case) of the processes running now.
std::vector<std::string> runningProgramNames();
// Waits up to timeoutMs until no process runs whose program is not among
// the names given (those running before a scenario); true when none is left.
bool waitForOnlyPrograms(const std::vector<std::string> &names, DWORD timeoutMs);

// Runs a shell script on the Linux side (through Z:\bin\sh, written into
// folder, whose Linux path must hold no blank) and waits up to timeoutMs for
// it to end. Wine cannot wait for a Linux process, so the script leaves a
// marker file when done. True when the script ran to its end.
bool runLinuxScript(const std::string &folder, const std::string &script, DWORD timeoutMs = 10000);
// The Linux path of a Windows path (empty when Wine cannot tell).
std::string linuxPath(const std::string &windowsPath);

// Waits up to timeoutMs for a file to appear.
bool waitForFile(const std::string &path, DWORD timeoutMs);
// The folder where the Java parts are built (dist\java).
std::string javaBuildFolder();

#endif
