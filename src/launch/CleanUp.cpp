// The clean-up at the end of the install job: the unpacked files named by the
// package manifest, the wizard archive, the run's own trace, a JVM that was
// installed only for this run, an empty error log, the log copy to the folder
// the user started from, and the small record files.
#include "util/platform.h"

#include "install/Install.h"
#include "install/ProcessGlobals.h"
#include "jvm/install/InstallJvm.h"
#include "launch/CleanUpPaths.h"
#include "launch/LineReader.h"
#include "launch/ManifestEntry.h"
#include "launch/NativeRecord.h"
#include "util/FileIdentity.h"
#include "util/ansipath.h"
#include "util/fileutil.h"

static const char ErrorsFilename[] = "errors.log";
static const char TraceFilename[] = "jinstall.log";
static const char TempTraceFilename[] = "jinstall.sem";
static const char NativePropertiesFilename[] = "native.properties";
static const char OriginalDirFilename[] = "startdir.txt";
static const char SystemLogFilename[] = "changes.txt";
static const char ManifestFolder[] = "META-INF";
static const char ManifestFilename[] = "META-INF\\MANIFEST.MF";
static const char InstallJarFilename[] = "install.jar";
static const char QivpandLogFilename[] = "qivpand.log";
static const char WriteTestFilename[] = "__qivtest.zos";
static const char LogPattern[] = "*.log";
static const char AppDirVariable[] = "[$AppDir]";
static const char BinDir[] = "bin";

enum {
    StartDirCapacity = 5000, // the first line of "startdir.txt": up to 4999 characters
    CleanUpPathCapacity = PathCapacity,
};

// The full, long form of a folder name; false when the platform cannot make
// one that fits. A long form that the code page cannot write stays short:
// its text would name no folder, and two such folders could read alike.
static bool resolveFolder(const char *folder, char *full, size_t capacity)
{
    full[0] = '\0';
    if (!folder || !*folder)
        return false;
    DWORD length = GetFullPathNameA(folder, (DWORD)capacity, full, NULL);
    if (length == 0 || length >= capacity) {
        full[0] = '\0';
        return false;
    }
    char longForm[CleanUpPathCapacity];
    ansiLongPathOf(full, longForm, sizeof longForm);
    textCopy(full, capacity, longForm);
    return true;
}

static bool isSameFolder(const char *a, const char *b)
{
    char fullA[CleanUpPathCapacity], fullB[CleanUpPathCapacity];
    if (resolveFolder(a, fullA, sizeof fullA) && resolveFolder(b, fullB, sizeof fullB) &&
        isSamePathText(fullA, fullB))
        return true;
    return isSameOnDisk(a, b);
}

void Install::cleanUp(Flag launched)
{
    cleanUpManifest(launched);
    cleanUpJvmDir();
    cleanUpErrorsLog();
    cleanUpLogFiles();
    remove(SystemLogFilename);
    remove(OriginalDirFilename);
    remove(NativePropertiesFilename);
}

void Install::cleanUpManifest(Flag launched)
{
    FILE *manifest = pathExists(ManifestFilename) ? fopen(ManifestFilename, "rt") : NULL;
    if (manifest) {
        char line[ManifestLineCapacity];
        char name[ManifestLineCapacity];
        LineResult read;
        while ((read = readWholeLine(manifest, line, sizeof line)) != LineEndOfFile) {
            if (read == LineTooLong) {
                traceMessage(TraceFilename, "manifest line too long, passed over");
                continue;
            }
            switch (manifestEntry(line, name, sizeof name)) {
            case ManifestFile:
                remove(name); // a missing file or a folder is passed over
                break;
            case ManifestOutside:
                traceMessage(TraceFilename, "manifest entry outside the install folder not deleted:", name);
                break;
            case ManifestTooLong:
                traceMessage(TraceFilename, "manifest line too long, passed over");
                break;
            case ManifestNoEntry:
                break;
            }
        }
        fclose(manifest);
    }
    remove(ManifestFilename);
    _rmdir(ManifestFolder); // goes only when empty
    remove(InstallJarFilename);

    if (pathExists(TempTraceFilename)) {
        remove(TempTraceFilename);
        if (launched)
            remove(TraceFilename);
    }
    if (!launched)
        traceMessage(TraceFilename, "install ok", (Flag)0);
}

// "Warning: Unable to delete " followed directly by the folder
static void traceUnableToDelete(Install *install, const char *folder)
{
    char *text = textAllocFormat("Warning: Unable to delete %s", folder);
    install->traceMessage(TraceFilename, text ? text : "Warning: Unable to delete ");
    free(text);
}

void Install::cleanUpJvmDir()
{
    FILE *file = fopen(NativePropertiesFilename, "rt");
    if (!file)
        return;
    NativeRecord *record = (NativeRecord *)malloc(sizeof(NativeRecord));
    if (!record) {
        fclose(file);
        return;
    }
    clearNativeRecord(record);
    char line[NativeRecordLineCapacity];
    LineResult read;
    while ((read = readWholeLine(file, line, sizeof line)) != LineEndOfFile) {
        if (read == LineTooLong) {
            traceMessage(TraceFilename, "native.properties line too long, passed over");
            continue;
        }
        switch (readNativeRecordLine(record, line)) {
        case NativeRecordJvmHomeDir:
            traceMessage(TraceFilename, "jvmLocation", record->jvmHomeDir);
            break;
        case NativeRecordInstalledInTemp:
            traceMessage(TraceFilename, "jvmInstalledInTemp", record->installedInTemp);
            break;
        case NativeRecordTempJvmDir:
            traceMessage(TraceFilename, "tempJvmDir", record->tempJvmDir);
            break;
        case NativeRecordConfigureRegistry:
            traceMessage(TraceFilename, "configureReg", record->configureRegistry);
            break;
        case NativeRecordNoKey:
            break;
        }
    }
    fclose(file);

    if (!isInstalledInTemp(record)) {
        free(record);
        return;
    }

    InstallJvm *jvm = new InstallJvm();
    jvm->setHwnd(hDlgMain);
    if (record->configureRegistry) {
        if (predefinedJvmInstallDir[0] && textStartsWith(predefinedJvmInstallDir, AppDirVariable))
            traceMessage(TraceFilename, "not adding reg entries", predefinedJvmInstallDir);
        else
            jvm->configureJvm(jvmVersion, jvmType, jvmCommandName, record->jvmHomeDir, homeDirectory, 1);
    }
    delete jvm;

    // The folder comes from a file that the wizard may have written: it is
    // removed only by its full name, and never when it is a drive root, the
    // Windows folder, or the folder that still holds this run's logs.
    const char *folder = tempJvmFolder(record);
    char full[CleanUpPathCapacity];
    char windowsFolder[CleanUpPathCapacity];
    char unpackFolder[CleanUpPathCapacity];
    TempJvmDirVerdict verdict = judgeTempJvmDir(folder, "", "");
    if (verdict == TempJvmDirRemovable) {
        if (!resolveFolder(folder, full, sizeof full)) {
            traceUnableToDelete(this, folder);
            free(record);
            return;
        }
        if (!resolveFolder(homeDirectory, windowsFolder, sizeof windowsFolder))
            textCopy(windowsFolder, sizeof windowsFolder, homeDirectory);
        // the long form, so a folder above it is recognised whatever the spelling
        if (!resolveFolder(".", unpackFolder, sizeof unpackFolder))
            getCurrentDir(unpackFolder, sizeof unpackFolder);
        verdict = judgeTempJvmDir(full, windowsFolder, unpackFolder);
        if (verdict == TempJvmDirRemovable && homeDirectory[0] && isSameOnDisk(full, homeDirectory))
            verdict = TempJvmDirWindowsFolder;
        if (verdict == TempJvmDirRemovable && isSameOnDisk(full, "."))
            verdict = TempJvmDirUnpackFolder;
    }
    if (verdict != TempJvmDirRemovable) {
        char *text = textAllocFormat("temporary JVM folder not removed (%s):", tempJvmDirVerdictText(verdict));
        traceMessage(TraceFilename, text ? text : "temporary JVM folder not removed:", folder);
        free(text);
        free(record);
        return;
    }

    if (!delDirTree(full))
        traceUnableToDelete(this, full);
    char bin[CleanUpPathCapacity];
    textFormat(bin, sizeof bin, "%s%s%s", full, DIR_END, BinDir);
    _rmdir(bin);
    _rmdir(full);
    free(record);
}

void Install::cleanUpErrorsLog()
{
    FILE *file = fopen(ErrorsFilename, "rb");
    if (!file)
        return;
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        size = ftell(file);
    fclose(file);
    if (size == 0)
        remove(ErrorsFilename);
}

void Install::cleanUpLogFiles()
{
    if (!pathExists(OriginalDirFilename))
        return;

    char startDir[StartDirCapacity];
    startDir[0] = '\0';
    FILE *file = fopen(OriginalDirFilename, "rt");
    if (file) {
        // a line that does not fit would name another folder: no start folder then
        if (readWholeLine(file, startDir, sizeof startDir) == LineTooLong)
            traceMessage(TraceFilename, "startdir.txt line too long, logs not copied");
        fclose(file);
        textTrimLineEnd(startDir);
    }

    char currentDir[CleanUpPathCapacity];
    getCurrentDir(currentDir, sizeof currentDir);

    // The unpack folder under another spelling (letter case, a trailing back
    // slash, a short name) is the unpack folder: its logs would be appended
    // to themselves.
    if (hasLostLetter(startDir)) {
        // setup.exe writes a form the code page can carry; this one lost letters
        traceMessage(TraceFilename, "startdir.txt names no folder (letters lost in the code page), logs not copied",
                     startDir);
        return;
    }
    if (!startDir[0] || !isDir(startDir) || isSameFolder(startDir, currentDir))
        return;

    const char *destination = startDir;
    if (isDirWriteProtected(startDir) && !isDirWriteProtected(homeDirectory))
        destination = homeDirectory;
    traceMessage(TraceFilename, "copying log files to", destination);
    _cleanUpLogFiles(destination);
}

bool Install::isDirWriteProtected(const char *folder)
{
    if (!folder || !*folder)
        return true;
    char probe[CleanUpPathCapacity];
    textFormat(probe, sizeof probe, "%s%s%s", folder, DIR_END, WriteTestFilename);
    FILE *file = fopen(probe, "wt");
    if (!file)
        return true;
    // the flush makes a refused write show here rather than be lost in the buffer
    bool written = fputs("ok", file) >= 0 && fflush(file) == 0;
    long position = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        position = ftell(file);
    fclose(file);
    remove(probe);
    return !written || position <= 0;
}

// True when the name ends in ".log": the platform's search also matches
// names whose short form ends so ("x.logs" is "X~1.LOG").
static bool hasLogExtension(const char *name)
{
    size_t length = strlen(name);
    return length >= 4 && textCompareNoCase(name + length - 4, ".log") == 0;
}

static bool isEmptyTextFile(const char *name)
{
    FILE *file = fopen(name, "rt");
    if (!file)
        return false;
    bool empty = getc(file) == EOF;
    fclose(file);
    return empty;
}

void Install::_cleanUpLogFiles(const char *destination)
{
    char currentDir[CleanUpPathCapacity];
    getCurrentDir(currentDir, sizeof currentDir);
    char pattern[CleanUpPathCapacity];
    textFormat(pattern, sizeof pattern, "%s%s%s", currentDir, DIR_END, LogPattern);

    struct _finddata_t entry;
    intptr_t search = _findfirst(pattern, &entry);
    if (search == -1)
        return;
    do {
        if (strcmp(entry.name, ".") == 0 || strcmp(entry.name, "..") == 0)
            continue;
        if ((entry.attrib & _A_SUBDIR) || !hasLogExtension(entry.name))
            continue;
        if (strcmp(entry.name, QivpandLogFilename) == 0 && isEmptyTextFile(entry.name))
            continue;
        char target[CleanUpPathCapacity];
        textFormat(target, sizeof target, "%s%s%s", destination, DIR_END, entry.name);
        appendFile(entry.name, target); // refuses to append a file to itself
        if (strcmp(entry.name, ErrorsFilename) == 0 && !pathExists(target)) {
            traceMessage(TraceFilename, "Unable to save errors.log to", destination);
            showError("Unable to save errors.log", "Try installing from a non-write protected drive.");
        }
    } while (_findnext(search, &entry) == 0);
    _findclose(search);
}
