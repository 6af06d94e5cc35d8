// The clean-up at the end of the install job: the unpacked files named by the
// package manifest, the wizard archive, the run's own trace, a JVM that was
// installed only for this run, an empty error log, the log copy to the folder
// the user started from, and the small record files.
#include "util/platform.h"

#include "install/Install.h"
#include "install/ProcessGlobals.h"
#include "jvm/install/InstallJvm.h"
#include "util/PathText.h"
#include "launch/TempJvmDirRule.h"
#include "launch/LineReader.h"
#include "launch/ManifestEntry.h"
#include "launch/NativeRecord.h"
#include "launch/TempJvmFolder.h"
#include "cleanup/RemovalCalls.h"
#include "util/FileIdentity.h"
#include "util/PatientRemoval.h"
#include "util/SafeWrite.h"
#include "util/ansipath.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

static const char WriteTestFilename[] = "__qivtest.zos";
static const char LogPattern[] = "*.log";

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
    remove(StartDirFilename);
    remove(NativePropertiesFilename);
}

void Install::cleanUpManifest(Flag launched)
{
    // The wizard's JVM has just ended and may hold its files a moment longer.
    Patience patience;
    startPatience(&patience, RemovalPatienceMs);
    FILE *manifest = pathExists(ManifestFilename) ? fopen(ManifestFilename, "rt") : NULL;
    if (manifest) {
        char line[ManifestLineCapacity];
        char name[ManifestLineCapacity];
        LineResult read;
        while ((read = readWholeLine(manifest, line, sizeof line)) != LineEndOfFile) {
            if (read == LineTooLong) {
                trace("manifest line too long, passed over");
                continue;
            }
            switch (manifestEntry(line, name, sizeof name)) {
            case ManifestFile:
                deleteFilePatiently(name, &patience, NULL); // a missing file or a folder is passed over
                break;
            case ManifestOutside:
                trace("manifest entry outside the install folder not deleted:", name);
                break;
            case ManifestTooLong:
                trace("manifest line too long, passed over");
                break;
            case ManifestNoEntry:
                break;
            }
        }
        fclose(manifest);
    }
    remove(ManifestFilename);
    _rmdir(ManifestFolderName); // goes only when empty
    deleteFilePatiently(InstallJarFilename, &patience, NULL);

    if (pathExists(TempTraceFilename)) {
        remove(TempTraceFilename);
        if (launched)
            remove(TraceFilename);
    }
    if (!launched)
        trace("install ok", (Flag)0);
}

// "Warning: Unable to delete " followed directly by the folder
static void traceUnableToDelete(Install *install, const char *folder)
{
    char *text = textAllocFormat("Warning: Unable to delete %s", folder);
    install->trace(text ? text : "Warning: Unable to delete ");
    free(text);
}

// The trace line of one record entry, as it is read.
static void traceRecordLine(Install *install, const NativeRecord *record, NativeRecordKey key)
{
    switch (key) {
    case NativeRecordJvmHomeDir:
        install->trace("jvmLocation", record->jvmHomeDir);
        break;
    case NativeRecordInstalledInTemp:
        install->trace("jvmInstalledInTemp", record->installedInTemp);
        break;
    case NativeRecordTempJvmDir:
        install->trace("tempJvmDir", record->tempJvmDir);
        break;
    case NativeRecordConfigureRegistry:
        install->trace("configureReg", record->configureRegistry);
        break;
    case NativeRecordNoKey:
        break;
    }
}

// Read: the record "native.properties" as the wizard left it, each entry
// traced as it is read. A malloc'd record (the caller frees it); null when
// there is no record or no memory.
static NativeRecord *readNativeRecordFile(Install *install)
{
    FILE *file = fopen(NativePropertiesFilename, "rt");
    NativeRecord *record = file ? (NativeRecord *)malloc(sizeof(NativeRecord)) : NULL;
    if (record) {
        clearNativeRecord(record);
        char line[NativeRecordLineCapacity];
        LineResult read;
        while ((read = readWholeLine(file, line, sizeof line)) != LineEndOfFile) {
            if (read == LineTooLong)
                install->trace("native.properties line too long, passed over");
            else
                traceRecordLine(install, record, readNativeRecordLine(record, line));
        }
    }
    if (file)
        fclose(file);
    return record;
}

// Registers the JVM of the record again, unless the record or the package
// forbid it (a JVM installed below the unpack folder by its own rule).
static void registerRecordedJvm(Install *install, const NativeRecord *record)
{
    if (!record->configureRegistry)
        return;
    const char *folder = install->control.predefinedJvmInstallDir();
    if (folder[0] && textStartsWith(folder, AppDirVariable)) {
        install->trace("not adding reg entries", folder);
        return;
    }
    InstallJvm *jvm = new InstallJvm();
    jvm->setHwnd(hDlgMain);
    JvmRequest request = install->jvmRequest();
    jvm->configureJvm(&request, record->jvmHomeDir, install->homeDirectory, 1);
    delete jvm;
}

// Judge and act: the folder comes from a file that the wizard may have
// written: it is removed only inside the unpack folder, never through a
// link, and never when it is a drive root, the Windows folder, the folder
// that still holds this run's logs or one the clean-up program protects.
static void removeRecordedTempJvmFolder(Install *install, const NativeRecord *record)
{
    const char *folder = tempJvmFolder(record);
    char full[CleanUpPathCapacity];
    FileKey checked;
    TempJvmDirVerdict verdict = checkTempJvmFolder(folder, install->homeDirectory, full, sizeof full, &checked);
    if (verdict != TempJvmDirRemovable) {
        char *text = textAllocFormat("temporary JVM folder not removed (%s):", tempJvmDirVerdictText(verdict));
        install->trace(text ? text : "temporary JVM folder not removed:", folder);
        free(text);
        return;
    }
    const char *calls = removalCallsNote(); // null for the usual calls
    if (calls)
        install->trace(calls);
    // through handles reached from the folder checked: its name is not
    // looked up again once it is open, and a folder that is not the one
    // checked is left alone (so no removal of an empty "bin" by name after)
    unsigned long error = 0;
    if (!removeTempJvmFolder(full, &checked, &error)) {
        traceUnableToDelete(install, full);
        install->trace("last refusal (error)", (int)error);
    }
}

void Install::cleanUpJvmDir()
{
    NativeRecord *record = readNativeRecordFile(this);
    if (record && isInstalledInTemp(record)) {
        registerRecordedJvm(this, record);
        removeRecordedTempJvmFolder(this, record);
    }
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
    if (!pathExists(StartDirFilename))
        return;

    char startDir[StartDirCapacity];
    startDir[0] = '\0';
    FILE *file = fopen(StartDirFilename, "rt");
    if (file) {
        // a line that does not fit would name another folder: no start folder then
        if (readWholeLine(file, startDir, sizeof startDir) == LineTooLong)
            trace("startdir.txt line too long, logs not copied");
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
        trace("startdir.txt names no folder (letters lost in the code page), logs not copied",
                     startDir);
        return;
    }
    if (!startDir[0] || !isDir(startDir) || isSameFolder(startDir, currentDir))
        return;

    const char *destination = startDir;
    if (isDirWriteProtected(startDir) && !isDirWriteProtected(homeDirectory))
        destination = homeDirectory;
    trace("copying log files to", destination);
    _cleanUpLogFiles(destination);
}

// The start folder belongs to whoever started the install: the test never
// opens a name that is there, it creates a fresh one and lets it go with its
// handle.
bool Install::isDirWriteProtected(const char *folder)
{
    return !folderTakesNewFiles(folder, WriteTestFilename);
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

// A log that was not appended to the file of its name: where it went instead.
static void traceDivertedLog(Install *install, const char *name, const char *destination, const SafeTarget *written)
{
    if (written->refused == LinkSafe)
        return;
    char *text = written->ownFile
                     ? textAllocFormat("%s in %s not written (%s); the log went to", name, destination,
                                       linkVerdictText(written->refused))
                     : textAllocFormat("%s in %s not written (%s), and no file of its own could be made there", name,
                                       destination, linkVerdictText(written->refused));
    if (text)
        install->trace(text, written->ownFile ? written->path : "");
    free(text);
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
        // refuses to append a file to itself, and (elevated) to write through a link
        SafeTarget written;
        appendFileSafely(entry.name, destination, entry.name, &written);
        traceDivertedLog(this, entry.name, destination, &written);
        bool saved = (written.refused == LinkSafe || written.ownFile) && pathExists(written.path);
        if (strcmp(entry.name, ErrorsFilename) == 0 && !saved) {
            trace("Unable to save errors.log to", destination);
            showError("Unable to save errors.log", "Try installing from a non-write protected drive.");
        }
    } while (_findnext(search, &entry) == 0);
    _findclose(search);
}
