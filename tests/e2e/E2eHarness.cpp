#include "E2eHarness.h"

#include <algorithm>

#include <process.h>

#include <cstdio>
#include <tlhelp32.h>
#include <sstream>

#include "CleanupRuns.h"
#include "TestSupport.h"

const wchar_t StatusDialogTitle[] = L"Installer";
const wchar_t ErrorBoxTitle[] = L"Tavrix Installer: Error";

static int folderCounter = 0;

static std::string freshFolder(const std::string &hint)
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    std::string base(temp, length);
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    for (;;) {
        std::ostringstream name;
        name << base << "\\tavrix-e2e-" << hint << "-" << GetCurrentProcessId() << "-" << ++folderCounter;
        if (CreateDirectoryA(name.str().c_str(), NULL))
            return name.str();
    }
}

InstallPackage::InstallPackage(const std::string &hint)
    : unpack(freshFolder(hint)), start(freshFolder("start"))
{
}

InstallPackage::~InstallPackage()
{
    removeTree(unpack);
    removeTree(start);
}

void InstallPackage::addInstaller()
{
    const char *other = getenv("TAVRIX_E2E_INSTALLER");
    addInstaller(other && *other ? other : productProgram("installer.exe"));
}

void InstallPackage::addInstaller(const std::string &exe)
{
    EXPECT_TRUE(CopyFileA(exe.c_str(), file("installer.exe").c_str(), FALSE)) << exe;
}

void InstallPackage::addCleanupProgram()
{
    EXPECT_TRUE(CopyFileA(fakeCleanupProgram().c_str(), file("cleanup.exe").c_str(), FALSE));
}

void InstallPackage::addShippedCleanupProgram()
{
    std::string program = productProgram("cleanup.exe");
    EXPECT_TRUE(CopyFileA(program.c_str(), file("cleanup.exe").c_str(), FALSE)) << program;
}

void InstallPackage::writeControl(const std::string &text)
{
    EXPECT_TRUE(writeFileText(file("qiv.control"), text));
}

void InstallPackage::writeStartDir(const std::string &text)
{
    EXPECT_TRUE(writeFileText(file("startdir.txt"), text));
}

void InstallPackage::pointStartDirAtStartFolder()
{
    writeStartDir(start + "\r\n");
}

void InstallPackage::addFile(const std::string &name, const std::string &content)
{
    size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos)
        makeFolders(file(name.substr(0, slash)));
    EXPECT_TRUE(writeFileText(file(name), content)) << name;
}

void InstallPackage::copyFile(const std::string &from, const std::string &name)
{
    EXPECT_TRUE(CopyFileA(from.c_str(), file(name).c_str(), FALSE)) << from;
}

void InstallPackage::addManifest(const std::vector<std::string> &names)
{
    std::string text = "Manifest-Version: 1.0\r\n\r\n";
    for (const std::string &name : names) {
        if (!fileExists(file(name)))
            addFile(name, "unpacked file " + name);
        text += "Name: " + name + "\r\n\r\n";
    }
    addFile("META-INF\\MANIFEST.MF", text);
}

void InstallPackage::addStandardFiles()
{
    addInstaller();
    addCleanupProgram();
    addFile("TestJvm.class", "test class (the fake JVM does not read it)");
    addFile("install.jar", "wizard archive (the fake JVM does not read it)");
    addFile("readme.txt", "a file of the package");
    addManifest({"TestJvm.class", "readme.txt"});
    pointStartDirAtStartFolder();
}

static const char BackupRoot[] = "Software\\TavrixTests\\e2e-backup";
static int backupCounter = 0;

// Removes the key and its tree in the product's view of the registry.
static void deleteTree(HKEY root, const std::string &path)
{
    HKEY handle;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS | productRegistryView(), &handle) != ERROR_SUCCESS)
        return;
    RegDeleteTreeA(handle, NULL);
    RegCloseKey(handle);
    RegDeleteKeyExA(root, path.c_str(), productRegistryView(), 0);
}

RegistryKeyGuard::RegistryKeyGuard(HKEY root, const std::string &path) : root(root), path(path), existed(false)
{
    std::ostringstream name;
    name << BackupRoot << "\\" << GetCurrentProcessId() << "-" << ++backupCounter;
    backup = name.str();
    HKEY source;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | productRegistryView(), &source) == ERROR_SUCCESS) {
        HKEY target;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, backup.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &target, NULL) ==
            ERROR_SUCCESS) {
            existed = RegCopyTreeA(source, NULL, target) == ERROR_SUCCESS;
            RegCloseKey(target);
        }
        RegCloseKey(source);
        EXPECT_TRUE(existed) << "cannot save " << path;
    }
    deleteTree(root, path);
}

RegistryKeyGuard::~RegistryKeyGuard()
{
    deleteTree(root, path);
    if (existed) {
        HKEY source, target;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, backup.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS) {
            if (RegCreateKeyExA(root, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS | productRegistryView(), NULL,
                                &target, NULL) == ERROR_SUCCESS) {
                RegCopyTreeA(source, NULL, target);
                RegCloseKey(target);
            }
            RegCloseKey(source);
        }
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, backup.c_str());
}

RegistryValueGuard::RegistryValueGuard(HKEY root, const std::string &key, const std::string &value)
    : root(root), key(key), value(value), existed(false), type(REG_NONE)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE | productRegistryView(), &handle) != ERROR_SUCCESS)
        return;
    DWORD size = 0;
    if (RegQueryValueExA(handle, value.c_str(), NULL, &type, NULL, &size) == ERROR_SUCCESS) {
        data.resize(size);
        existed = RegQueryValueExA(handle, value.c_str(), NULL, &type, data.data(), &size) == ERROR_SUCCESS;
        data.resize(size);
    }
    RegCloseKey(handle);
}

RegistryValueGuard::~RegistryValueGuard()
{
    HKEY handle;
    if (RegCreateKeyExA(root, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS | productRegistryView(), NULL, &handle,
                        NULL) != ERROR_SUCCESS)
        return;
    if (existed)
        RegSetValueExA(handle, value.c_str(), 0, type, data.data(), (DWORD)data.size());
    else
        RegDeleteValueA(handle, value.c_str());
    RegCloseKey(handle);
}

void setRegistryString(HKEY root, const std::string &key, const std::string &value, const std::string &data)
{
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS | productRegistryView(),
                                             NULL, &handle, NULL));
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExA(handle, value.c_str(), 0, REG_SZ, (const BYTE *)data.c_str(), (DWORD)data.size() + 1));
    RegCloseKey(handle);
}

void registerJvm(const std::string &product, const std::string &version, const std::string &javaHome,
                 const std::string &microVersion)
{
    std::string key = "SOFTWARE\\JavaSoft\\" + product + "\\" + version;
    setRegistryString(HKEY_LOCAL_MACHINE, key, "JavaHome", javaHome);
    if (!microVersion.empty())
        setRegistryString(HKEY_LOCAL_MACHINE, key, "MicroVersion", microVersion);
}

InstallerRun::InstallerRun(const InstallPackage &package, const std::string &arguments,
                           const std::string &currentFolder)
{
    start(package, arguments, currentFolder, RunSettings{"", false});
}

InstallerRun::InstallerRun(const InstallPackage &package, const std::string &arguments, const RunSettings &settings)
{
    start(package, arguments, "", settings);
}

void InstallerRun::start(const InstallPackage &package, const std::string &arguments,
                         const std::string &currentFolder, const RunSettings &settings)
{
    InitializeCriticalSection(&lock);
    std::string program = package.file("installer.exe");
    std::string folder = currentFolder.empty() ? package.folder() : currentFolder;
    startTick = GetTickCount();
    if (settings.unixLocale.empty() && !settings.newLogonEnvironment)
        startDirectly(program, "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments), folder);
    else
        startFromLinux(program, arguments, folder, settings.unixLocale);
    if (process)
        watcher = CreateThread(NULL, 0, watch, this, 0, NULL);
}

void InstallerRun::startDirectly(const std::string &program, const std::string &commandLine,
                                 const std::string &folder)
{
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // Wine 8.0 now and then refuses a start with ERROR_INTERNAL_ERROR before
    // any code of the program has run (seen once in three clean-clone runs,
    // 81 ms into the test); such a start is tried again, and says so.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; attempt++) {
        if (attempt > 0) {
            fprintf(stderr, "E2eHarness: Wine refused to start %s (error 1359), trying again\n", program.c_str());
            Sleep(500);
        }
        started = CreateProcessA(program.c_str(), mutableLine.data(), NULL, NULL, FALSE, 0, NULL, folder.c_str(),
                                 &startup, &info);
        if (started || GetLastError() != ERROR_INTERNAL_ERROR)
            break;
    }
    if (started) {
        process = info.hProcess;
        processId = info.dwProcessId;
        CloseHandle(info.hThread);
    } else {
        ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
    }
}

// The process whose program file is the given path (compared ignoring case),
// opened for waiting, reading its exit code and ending it.
static HANDLE openProcessOfProgram(const std::string &program, DWORD *processId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return NULL;
    HANDLE found = NULL;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, "installer.exe") != 0)
            continue;
        HANDLE candidate = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE,
                                       entry.th32ProcessID);
        if (!candidate)
            continue;
        char image[MAX_PATH * 4] = "";
        DWORD length = sizeof image;
        if (QueryFullProcessImageNameA(candidate, 0, image, &length) && lstrcmpiA(image, program.c_str()) == 0) {
            found = candidate;
            *processId = entry.th32ProcessID;
        } else {
            CloseHandle(candidate);
        }
    }
    CloseHandle(snapshot);
    return found;
}

void InstallerRun::startFromLinux(const std::string &program, const std::string &arguments,
                                  const std::string &folder, const std::string &locale)
{
    // Wine's loader names itself in the environment of every Wine process.
    const char *loader = getenv("WINELOADER");
    if (!loader || !*loader) {
        ADD_FAILURE() << "WINELOADER is not set: not running under Wine?";
        return;
    }
    // The Linux env program, started by Wine as a Unix process in the
    // package folder, runs the loader on installer.exe (with LC_ALL set when
    // asked); the new Wine process joins this prefix's wineserver, takes its
    // current folder from the Unix one and its environment from the Unix one
    // and HKCU\Environment.
    std::string envProgram = "Z:\\usr\\bin\\env";
    std::string commandLine = "env " + (locale.empty() ? "" : "LC_ALL=" + locale + " ") + loader + " \"" + program +
                              "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(envProgram.c_str(), mutableLine.data(), NULL, NULL, FALSE, 0, NULL, folder.c_str(),
                        &startup, &info)) {
        ADD_FAILURE() << "cannot start " << envProgram << ": error " << GetLastError();
        return;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess); // a Unix process: Wine cannot wait for it
    DWORD start = GetTickCount();
    while (!process && GetTickCount() - start < 20000) {
        process = openProcessOfProgram(program, &processId);
        if (!process)
            Sleep(10);
    }
    if (!process)
        ADD_FAILURE() << "installer.exe started from Linux (LC_ALL=" << locale << ") did not appear within 20 s";
}

InstallerRun::~InstallerRun()
{
    if (process && running()) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 10000);
    }
    InterlockedExchange(&stopWatching, 1);
    if (watcher) {
        WaitForSingleObject(watcher, 10000);
        CloseHandle(watcher);
    }
    if (process)
        CloseHandle(process);
    DeleteCriticalSection(&lock);
}

bool InstallerRun::running() const
{
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

bool InstallerRun::waitForEnd(DWORD timeoutMs)
{
    if (!process)
        return false;
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0)
        return true;
    TerminateProcess(process, 99);
    WaitForSingleObject(process, 10000);
    return false;
}

DWORD InstallerRun::exitCode() const
{
    DWORD code = 0xFFFFFFFF;
    if (process)
        GetExitCodeProcess(process, &code);
    return code;
}

DWORD InstallerRun::elapsed() const
{
    return GetTickCount() - startTick;
}

static std::wstring windowText(HWND window)
{
    wchar_t buffer[4096] = L"";
    DWORD_PTR result = 0;
    if (window && SendMessageTimeoutW(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0], (LPARAM)buffer,
                                      SMTO_ABORTIFHUNG, 2000, &result))
        return buffer;
    return L"";
}

std::wstring InstallerRun::statusText(HWND dialog)
{
    return windowText(GetDlgItem(dialog, 104));
}

std::wstring InstallerRun::boxText(HWND box)
{
    return windowText(GetDlgItem(box, 0xFFFF));
}

struct LookContext {
    DWORD processId;
    std::vector<HWND> windows;
};

static BOOL CALLBACK collect(HWND window, LPARAM parameter)
{
    LookContext *context = (LookContext *)parameter;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == context->processId && IsWindowVisible(window))
        context->windows.push_back(window);
    return TRUE;
}

void InstallerRun::look()
{
    LookContext context = {processId, {}};
    EnumWindows(collect, (LPARAM)&context);
    DWORD now = elapsed();
    for (HWND window : context.windows) {
        char className[256] = "";
        GetClassNameA(window, className, sizeof className);
        wchar_t title[512] = L"";
        GetWindowTextW(window, title, 512);
        std::wstring text;
        if (wcscmp(title, StatusDialogTitle) == 0)
            text = statusText(window);
        else if (wcscmp(title, ErrorBoxTitle) == 0)
            text = boxText(window);
        EnterCriticalSection(&lock);
        bool known = false;
        for (SeenWindow &seenWindow : seen) {
            if (seenWindow.window == window) {
                seenWindow.lastSeen = now;
                if (!text.empty())
                    seenWindow.text = text;
                known = true;
            }
        }
        if (!known) {
            SeenWindow fresh;
            fresh.window = window;
            fresh.className = className;
            fresh.title = title;
            fresh.text = text;
            fresh.firstSeen = now;
            fresh.lastSeen = now;
            seen.push_back(fresh);
        }
        LeaveCriticalSection(&lock);
    }
}

DWORD WINAPI InstallerRun::watch(LPVOID parameter)
{
    InstallerRun *run = (InstallerRun *)parameter;
    while (!run->stopWatching) {
        if (!run->running()) {
            run->look();
            break;
        }
        run->look();
        Sleep(25);
    }
    return 0;
}

std::vector<SeenWindow> InstallerRun::seenWindows()
{
    EnterCriticalSection(&lock);
    std::vector<SeenWindow> copy = seen;
    LeaveCriticalSection(&lock);
    return copy;
}

HWND InstallerRun::waitForWindow(const wchar_t *title, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    do {
        LookContext context = {processId, {}};
        EnumWindows(collect, (LPARAM)&context);
        for (HWND window : context.windows) {
            wchar_t text[512] = L"";
            GetWindowTextW(window, text, 512);
            if (wcscmp(text, title) == 0)
                return window;
        }
        Sleep(25);
    } while (GetTickCount() - start < timeoutMs && running());
    return nullptr;
}

bool InstallerRun::waitForWindowGone(HWND window, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(25);
    }
    return true;
}

bool saveWindowPicture(HWND window, const std::string &path)
{
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return false;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, previous);

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels((size_t)stride * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), (BITMAPINFO *)&header, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);

    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + (DWORD)pixels.size();
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    fwrite(&fileHeader, sizeof fileHeader, 1, file);
    fwrite(&header, sizeof header, 1, file);
    fwrite(pixels.data(), 1, pixels.size(), file);
    fclose(file);
    return true;
}

bool waitForProgramsGone(const char *programName, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        HANDLE running = NULL;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return false;
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more && !running; more = Process32Next(snapshot, &entry))
            if (lstrcmpiA(entry.szExeFile, programName) == 0)
                running = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
        CloseHandle(snapshot);
        if (!running)
            return true;
        DWORD spent = GetTickCount() - start;
        DWORD result = spent < timeoutMs ? WaitForSingleObject(running, timeoutMs - spent) : WAIT_TIMEOUT;
        CloseHandle(running);
        if (result != WAIT_OBJECT_0)
            return false;
    }
}

std::vector<std::string> runningProgramNames()
{
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        std::string name = entry.szExeFile;
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        names.push_back(name);
    }
    CloseHandle(snapshot);
    return names;
}

bool waitForOnlyPrograms(const std::vector<std::string> &names, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        bool others = false;
        for (const std::string &name : runningProgramNames())
            if (std::find(names.begin(), names.end(), name) == names.end())
                others = true;
        if (!others)
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(50);
    }
}

typedef char *(CDECL *UnixFileName)(const WCHAR *dosName);

std::string linuxPath(const std::string &windowsPath)
{
    UnixFileName toUnix = (UnixFileName)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    WCHAR wide[MAX_PATH * 4];
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH * 4))
        return "";
    char *name = toUnix(wide);
    if (!name)
        return "";
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

bool runLinuxScript(const std::string &folder, const std::string &script, DWORD timeoutMs)
{
    static int scriptCounter = 0;
    std::string name = "linux-script-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++scriptCounter);
    std::string scriptFile = folder + "\\" + name + ".sh";
    std::string marker = folder + "\\" + name + ".done";
    std::string scriptLinux = linuxPath(scriptFile);
    std::string markerLinux = linuxPath(marker);
    if (scriptLinux.empty() || markerLinux.empty() || scriptLinux.find(' ') != std::string::npos)
        return false;
    if (!writeFileText(scriptFile, script + "\n: > '" + markerLinux + "'\n"))
        return false;
    const char *args[] = {"sh", scriptLinux.c_str(), NULL};
    bool done = _spawnv(_P_NOWAIT, "Z:\\bin\\sh", args) != -1 && waitForFile(marker, timeoutMs);
    DeleteFileA(scriptFile.c_str());
    DeleteFileA(marker.c_str());
    return done;
}

bool waitForFile(const std::string &path, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!fileExists(path)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(25);
    }
    return true;
}

std::string javaBuildFolder()
{
    return programFolder() + "\\..\\java";
}
