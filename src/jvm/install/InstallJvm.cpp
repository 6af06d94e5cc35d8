// Installing the packaged JVM: choose its folder, run its self-extracting
// archive there (the archive unpacks into its current folder, so the folder
// is made current for the run and the previous one restored on every path;
// a runtime that tavrix-pack made unpacks into a fresh folder beside it and
// is renamed into place once whole), apply jvmHomeDir, configure and test it.
#include "util/platform.h"

#include "jvm/install/InstallJvm.h"
#include "jvm/install/InstallPaths.h"
#include "jvm/install/RuntimeProgress.h"
#include "jvm/install/RuntimeUnpack.h"
#include "jvm/install/WinFolders.h"
#include "jvm/find/JvmOk.h"
#include "launch/ExecCommand.h"
#include "util/fileutil.h"
#include "install/PackageFileNames.h"


enum { CurrentDirCapacity = 5000 };

InstallJvm::InstallJvm() : jvmInstalled(0), existingJvmFound(0), hwndStatus(NULL)
{
    homeDirectory = (char *)calloc(JvmInstallPathCapacity, 1);
}

InstallJvm::~InstallJvm()
{
    free(homeDirectory);
}

Flag InstallJvm::installJvm(const JvmRequest *request, char *jvmPath, const char *homeDirectory)
{
    char *targetDirectory = (char *)calloc(JvmInstallPathCapacity, 1);
    Flag result = 0;
    if (targetDirectory && this->homeDirectory &&
        installCompressedJvm(request, jvmPath, homeDirectory, targetDirectory)) {
        JvmOk jvmOk;
        jvmOk.setHwnd(hwndStatus);
        result = jvmOk.jvmCorrectVersion(request, targetDirectory, jvmPath);
        if (result && !existingJvmFound)
            jvmInstalled = 1;
    }
    trace("installJvm ok", result);
    free(targetDirectory);
    return result;
}

// A folder we can come back to: drive-qualified or UNC.
static bool isFullPath(const char *folder)
{
    return (folder[0] && folder[1] == ':') || (folder[0] == '\\' && folder[1] == '\\');
}

Flag InstallJvm::installCompressedJvm(const JvmRequest *request, char *jvmPath, const char *homeDirectory,
                                      char *targetDirectory)
{
    const JvmPackagedRuntime *packaged = &request->packaged;
    textCopy(this->homeDirectory, JvmInstallPathCapacity, homeDirectory);
    Flag result = createJvmDirectory(request, targetDirectory, jvmPath);
    trace("found existing jvm directory", existingJvmFound);

    if (result && !existingJvmFound) {
        ExecCommand runner;
        trace("installing jvm in", targetDirectory);

        // The log names are made absolute before the current folder changes.
        char previous[CurrentDirCapacity];
        getCurrentDir(previous, sizeof previous);
        trace("current directory", previous);
        // The archive runs in the JVM folder: no trace of this run may be a
        // name relative to it.
        char errorsPath[JvmInstallPathCapacity];
        char tracePath[JvmInstallPathCapacity];
        char debugPath[JvmInstallPathCapacity];
        Flag namesFit = joinPath(errorsPath, sizeof errorsPath, previous, ErrorsFilename) &&
                        joinPath(tracePath, sizeof tracePath, previous, TraceFilename) &&
                        joinPath(debugPath, sizeof debugPath, previous, DebugFilename);
        if (!namesFit) {
            textCopy(errorsPath, sizeof errorsPath, ErrorsFilename);
            textCopy(tracePath, sizeof tracePath, TraceFilename);
        }
        runner.setErrorsFilename(errorsPath);
        runner.setTraceFilename(tracePath);
        if (namesFit)
            runner.setDebugFilename(debugPath);
        bindTraceFiles(tracePath, errorsPath);

        char command[JvmInstallPathCapacity];
        Flag built = getJvmInstallerCommand(packaged->installJvmFrom, command);
        Flag ran = 0;
        char current[CurrentDirCapacity];
        // A runtime that tavrix-pack made (the manifest records its files and
        // bytes) is unpacked beside its folder and renamed into place whole
        // (RuntimeUnpack.h); any other archive runs in the folder itself.
        char manifest[JvmInstallPathCapacity];
        RuntimeExpectation expected = {0, 0};
        if (joinPath(manifest, sizeof manifest, previous, ManifestFilename))
            expected = manifestRecordedRuntime(manifest);
        else
            manifest[0] = '\0';
        Flag beside = expected.files > 0 && runtimeMayUnpackBeside(targetDirectory);
        RuntimeUnpack unpack;
        unpack.fresh[0] = '\0';
        unpack.pin = INVALID_HANDLE_VALUE;
        Flag ready = built && namesFit && isFullPath(previous);
        if (ready && beside)
            ready = beginRuntimeUnpack(this, targetDirectory, &unpack);
        const char *unpackFolder = beside ? unpack.fresh : targetDirectory;
        if (ready && _chdir(unpackFolder) == 0) {
            getCurrentDir(current, sizeof current);
            trace("current directory changing dir to: ", current);
            // the status window's bar follows the archive, when the package records its size
            unsigned long long runtimeBytes = 0;
            if (manifest[0])
                runtimeBytes = manifestRecordedRuntimeBytes(manifest);
            RuntimeProgress progress;
            startRuntimeProgress(&progress, hwndStatus, current, runtimeBytes);
            ran = runner.execCommand(command, NULL);
            stopRuntimeProgress(&progress);
            trace("installed jvm", ran);
            _chdir(previous);
            getCurrentDir(current, sizeof current);
            trace("current directory after changing dir to: ", current);
            trace(ran ? "issued command to expand:" : "unable to expand", command);
            if (beside && ran)
                ran = finishRuntimeUnpack(this, &unpack, targetDirectory, packaged->jvmHomeDir, &expected);
            else if (beside)
                abandonRuntimeUnpack(this, &unpack);
        } else {
            if (beside)
                abandonRuntimeUnpack(this, &unpack);
            // nothing is run: the archive is missing, or the JVM folder (or
            // the way back) cannot be taken as current folder
            if (built)
                trace("unable to change directory to", unpackFolder);
            trace("installed jvm", (Flag)0);
            _chdir(previous);
            getCurrentDir(current, sizeof current);
            trace("current directory after changing dir to: ", current);
            trace("unable to expand", command);
        }
        bindTraceFiles(NULL, NULL);

        char tempLog[JvmInstallPathCapacity];
        if (joinPath(tempLog, sizeof tempLog, previous, TempLogFilename))
            remove(tempLog);
        result = ran;
    }

    if (result && packaged->jvmHomeDir[0]) {
        result = applyJvmHomeDir(targetDirectory, JvmInstallPathCapacity, packaged->jvmHomeDir);
        trace("final jvm install directory:", targetDirectory);
    }
    if (result) {
        // a JVM unpacked into the package's own folder is temporary
        Flag configureRegistry = strstr(packaged->predefinedJvmInstallDir, AppDirVariable) == NULL;
        result = configureJvm(request, targetDirectory, homeDirectory, configureRegistry);
    }
    trace("installCompressedJvm ok", result);
    return result;
}

Flag InstallJvm::getJvmInstallerCommand(const char *installJvmFrom, char *command)
{
    char folder[CurrentDirCapacity];
    getCurrentDir(folder, sizeof folder);
    if (!joinPath(command, JvmInstallPathCapacity, folder, archiveNameOf(installJvmFrom))) {
        textCopy(command, JvmInstallPathCapacity, archiveNameOf(installJvmFrom));
        trace("Compressed JVM does *not* exist: ", command);
        return 0;
    }

    if (hasBlank(command)) {
        char shortForm[CurrentDirCapacity];
        DWORD length = GetShortPathNameA(command, shortForm, sizeof shortForm);
        if (length > 0 && length < sizeof shortForm && shortForm[0]) {
            if (!hasBlank(shortForm)) {
                textCopy(command, JvmInstallPathCapacity, shortForm);
            } else {
                char fullForm[CurrentDirCapacity];
                length = GetFullPathNameA(command, sizeof fullForm, fullForm, NULL);
                if (length > 0 && length < sizeof fullForm)
                    textCopy(command, JvmInstallPathCapacity, fullForm);
            }
        }
    }

    Flag result = _access(command, 0) == 0;
    if (!result)
        trace("Compressed JVM does *not* exist: ", command);

    if (hasBlank(command)) {
        char *quoted = textAllocFormat("\"%s\"", command);
        if (quoted && strlen(quoted) < JvmInstallPathCapacity)
            textCopy(command, JvmInstallPathCapacity, quoted);
        else
            result = 0; // a cut command would name another program
        free(quoted);
    }
    return result;
}

Flag InstallJvm::isWinNT()
{
    return ::isWinNT();
}

Flag InstallJvm::isVistaOrWindows7()
{
    return ::isVistaOrWindows7(this);
}

Flag InstallJvm::getWindowsDirectory(char *buffer)
{
    return ::getWindowsDirectory(buffer);
}

Flag InstallJvm::getProgramFilesDirectory(char *buffer)
{
    return ::getProgramFilesDirectory(buffer, this);
}

Flag InstallJvm::getDocumentsDirectory(char *buffer)
{
    return ::getDocumentsDirectory(buffer);
}

Flag InstallJvm::getProgramsDirectory(char *buffer)
{
    return ::getProgramsDirectory(buffer, this);
}
