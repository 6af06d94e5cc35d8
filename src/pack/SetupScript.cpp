#include "pack/SetupScript.h"

#include "firstwindow/SetupPayload.h"
#include "install/UnpackLeftoverRules.h"
#include "package/InstallResult.h"
#include "package/PackageFileNames.h"
#include "pack/NsisText.h"
#include "pack/SetupCommandLine.h"
#include "pack/SetupEnvironment.h"
#include "pack/SetupSwitches.h"
#include "util/ProtectedFolderSddl.h"

static_assert(SetupUnpackFailedCode == 20, "the script's failure handler sets 20");
static_assert(SetupDamagedCode == 2, "the script's failure handler sets 2 for a damaged payload");
static_assert(SetupCommandLineTooLongCode != SetupUnpackFailedCode && SetupCommandLineTooLongCode != SetupStartFailedCode &&
                  SetupCommandLineTooLongCode > InstallNeedsAdministrator,
              "a code of its own, apart from installer.exe's");

const char UnpackFolderSddl[] = TAVRIX_PROTECTED_FOLDER_SDDL;

const char *nsisTarget(PackArch arch)
{
    return arch == PackX64 ? "amd64-unicode" : "x86-unicode";
}

std::string stagedName(size_t n)
{
    return "f" + std::to_string(n);
}

bool isPlainName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    return true;
}

// "$unpack" or "$unpack\<folder>", quoted
static std::string unpackPath(const std::string &folder)
{
    std::string quoted;
    nsisQuote(folder, &quoted); // validated names: always quotable
    if (folder.empty())
        return "\"$unpack\"";
    return "\"$unpack\\" + quoted.substr(1);
}

// The fixed part before the files: settings, variables, the argument split
// and the failure handler.
static const char ScriptHead[] = R"(; The setup program of an install package, written by tavrix-pack.
Unicode true
SetCompressor lzma
CRCCheck on
SilentInstall silent
RequestExecutionLevel admin
AllowSkipFiles off
SetOverwrite on

Var unpack
Var arguments
Var quiet
Var pin
Var silent
Var firstWindow
Var damaged
Var elevated
Var pluginsOuter

Function .onInit
  ; before the first plug-in call, which would otherwise make the folder
  Call pluginsFolder
  ; the one "$" that names from the package folder use
  StrCpy $R9 "$$"
  StrCpy $unpack ""
  StrCpy $pin 0
  StrCpy $firstWindow 0
  StrCpy $damaged 0
  Call decideElevated
  Call readArguments
  Call decideQuiet
  Call commandLineCheck
FunctionEnd

; The stub's folder for its plug-ins (the System plug-in is unpacked and
; loaded from there), made before the first plug-in call would make it.
; The stub's own way (a temporary file's name, that file deleted, a folder
; made under the name) lets a second setup program started in the same
; clock tick take the name again in between: the first then ends with 2
; before it has unpacked anything. Here the temporary file stays while a
; folder of its name plus ".d" is made: a name that no temporary file can
; have and that no other setup program tries while the file is there; a
; name that is there already (someone else's folder) is never used. The
; stub then makes its plug-in folder inside that one, in its own way (with
; a DACL of its own when the run is elevated), where no other setup program
; makes one. pluginsFolderGoes hands the outer folder to the stub's removal
; at the end; without a free name the stub makes its own as before.
Function pluginsFolder
  StrCpy $pluginsOuter ""
  StrCpy $1 0
  StrCpy $2 0
nextName:
  IntCmp $1 8 release 0 release
  IntOp $1 $1 + 1
  ClearErrors
  GetTempFileName $0
  IfErrors release
  IfFileExists "$0.d" taken
  ClearErrors
  CreateDirectory "$0.d"
  IfErrors taken
  StrCpy $pluginsOuter "$0.d"
  StrCpy $3 $TEMP
  UnsafeStrCpy $TEMP $pluginsOuter
  InitPluginsDir
  UnsafeStrCpy $TEMP $3
  Delete $0
  Goto release
taken:
  ; kept until a name is found, so that the next one differs
  Push $0
  IntOp $2 $2 + 1
  Goto nextName
release:
  IntCmp $2 0 done done
  Pop $0
  Delete $0
  IntOp $2 $2 - 1
  Goto release
done:
FunctionEnd

; At every end of the run, after its last plug-in call: the stub removes
; the outer folder, the plug-in folder with it, when it holds nothing else.
; The outer folder is a plain one (in an elevated run's shared temporary
; folder others may add to it): anything else there, and the stub removes
; its plug-in folder alone, never what someone else put there.
Function pluginsFolderGoes
  StrCmp $pluginsOuter "" done
  Push $0
  Push $1
  FindFirst $0 $1 "$pluginsOuter\*"
entry:
  StrCmp $1 "" whole
  StrCmp $1 "." next
  StrCmp $1 ".." next
  StrCmp "$pluginsOuter\$1" $PLUGINSDIR next
  FindClose $0
  Goto restore
next:
  FindNext $0 $1
  Goto entry
whole:
  FindClose $0
  UnsafeStrCpy $PLUGINSDIR $pluginsOuter
restore:
  ClearErrors
  Pop $1
  Pop $0
done:
FunctionEnd

; The arguments: the command line after the program name and its blanks.
Function readArguments
  StrCpy $1 0
  StrCpy $0 $CMDLINE 1
  StrCmp $0 '"' 0 unquoted
  StrCpy $1 1
quoted:
  StrCpy $0 $CMDLINE 1 $1
  StrCmp $0 "" done
  IntOp $1 $1 + 1
  StrCmp $0 '"' blanks quoted
unquoted:
  StrCpy $0 $CMDLINE 1 $1
  StrCmp $0 "" done
  StrCmp $0 " " blanks
  StrCmp $0 "$\t" blanks
  IntOp $1 $1 + 1
  Goto unquoted
blanks:
  StrCpy $0 $CMDLINE 1 $1
  StrCmp $0 " " +2
  StrCmp $0 "$\t" 0 done
  IntOp $1 $1 + 1
  Goto blanks
done:
  StrCpy $arguments $CMDLINE "" $1
FunctionEnd

; Whether this run is quiet: the one place that decides it. A quiet run
; shows nothing of its own (no first window, no message box).
Function decideQuiet
  ; /S and /NCRC, the NSIS stub's own switches, first
  Call deploymentSwitches
  ; quiet as the bootstrapper sees it: a token "-q" or "-s" followed by a blank
  StrCpy $quiet 0
  StrCpy $2 " $arguments"
  StrCpy $1 0
search:
  StrCpy $0 $2 4 $1
  StrCmp $0 "" searched
  StrCmpS $0 " -q " isQuiet
  StrCmpS $0 " -s " isQuiet
  IntOp $1 $1 + 1
  Goto search
isQuiet:
  StrCpy $quiet 1
searched:
  Call quietForInstaller
  Call environmentForInstaller
FunctionEnd

; Any failure before installer.exe runs: nothing stays behind.
Function .onInstFailed
  Call closeFirstWindow
  Call noteUnpackFailure
  SetOutPath $TEMP
  Call removeUnpackFolder
  StrCmp $damaged 1 damaged
  StrCmp $quiet 1 +2
  MessageBox MB_OK|MB_ICONSTOP "The installation could not be unpacked into the temporary folder $TEMP.$\r$\nMake room on that drive (or point TEMP at another folder) and start it again."
  Call pluginsFolderGoes
  SetErrorLevel )" "20" R"(
  Return
damaged:
  ; a damaged payload ends with the stub's own code for a damaged file
  StrCmp $quiet 1 +2
  MessageBox MB_OK|MB_ICONSTOP "The setup program is damaged: it was not downloaded or copied whole.$\r$\nGet a new copy of $EXEFILE and start it again."
  Call pluginsFolderGoes
  SetErrorLevel )" "2" R"(
FunctionEnd

; A run that ends in its section, whatever installer.exe said
Function .onInstSuccess
  Call pluginsFolderGoes
FunctionEnd

; The line in the start folder's errors.log for a failed unpack: damaged
; or not unpacked.
Function noteUnpackFailure
  StrCmp $damaged 1 0 +3
  Push "$EXEFILE: the setup program is damaged: it was not downloaded or copied whole: exit code )" "2" R"("
  Goto +2
  Push "$EXEFILE: the package could not be unpacked into the temporary folder $TEMP: exit code )" "20" R"("
  Call noteSetupFailure
FunctionEnd

; The handle that keeps the unpack folder in place, closed before the
; folder is removed.
Function unpinUnpackFolder
  StrCmp $pin 0 +3
  System::Call 'kernel32::CloseHandle(p $pin)'
  StrCpy $pin 0
FunctionEnd
)";

// The marker by which a later run knows a folder as an unpack folder of this
// toolkit: written at once into the new folder, while it is held, so that a
// folder with the marker and without its hold is one that a killed run left
// (installer.exe removes such folders early in its run: UnpackLeftovers.h).
// Without the file nothing else changes.
static const char MarkUnpackFolderScript[] = R"(
Function markUnpackFolder
  Push $0
  ClearErrors
  FileOpen $0 "$unpack\tavrix-unpack.txt" w
  IfErrors marked
  FileWrite $0 "Tavrix unpack folder 1$\r$\n"
  FileClose $0
marked:
  ClearErrors
  Pop $0
FunctionEnd
)";

// The start of the section: the unpack folder. It is made in one step with
// a protected DACL (SYSTEM and the Administrators: full control; nobody
// else anything), so that in a shared temporary folder (SYSTEM's is
// C:\Windows\Temp, where every user may create folders) no one else can
// put, change or swap a file that the setup program then runs with its
// rights. A name that exists already (a folder, a file, a junction or a
// link someone put there first) is never used: CreateDirectoryW fails on it
// and the next name is tried. The first names are "tavrix-<pid>-<n>" (the
// setup program's process id, n from 0), the later ones add the tick
// count, so that no one can take every name in advance; after
// UnpackNameTries names the unpack fails. The folder is then opened, not
// following a reparse point, and held without sharing its deletion until
// the setup program ends: no one can rename it away and put another folder
// in its place.
static std::string unpackFolderScript(PackArch arch, PackRunAs runAs)
{
    // SECURITY_ATTRIBUTES: nLength, lpSecurityDescriptor, bInheritHandle
    const char *attributes =
        arch == PackX64 ? "*(i 24, i 0, p r3, i 0, i 0) p .r5" : "*(i 12, p r3, i 0) p .r5";
    return std::string(R"(
Section
  ; a new folder of its own under the temporary folder, for nobody else
)") + unpackFolderSddlScript(runAs) + R"(  System::Call "advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w r9, i 1, *p .r3, p 0) i .r4"
  IntCmp $4 0 failed
  System::Call ")" + attributes + R"("
  System::Call "kernel32::GetCurrentProcessId() i .r6"
  StrCpy $7 0
nextName:
  IntCmp $7 )" + std::to_string(UnpackNameTries) + R"( noFolder 0 noFolder
  StrCpy $8 "$TEMP\tavrix-$6-$7"
  IntCmp $7 )" + std::to_string(UnpackPlainNames) + R"( 0 named 0
  System::Call "kernel32::GetTickCount() i .r9"
  StrCpy $8 "$8-$9"
named:
  IntOp $7 $7 + 1
  System::Call "kernel32::CreateDirectoryW(w r8, p r5) i .r9 ?e"
  Pop $4
  IntCmp $9 0 0 created created
  IntCmp $4 183 nextName ; ERROR_ALREADY_EXISTS
  IntCmp $4 5 nextName ; ERROR_ACCESS_DENIED: a name on its way out, or not ours to see
  Goto noFolder
created:
  ; FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES (sharing is
  ; only weighed for data access), sharing reading and writing but not
  ; deletion, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT
  System::Call "kernel32::CreateFileW(w r8, i 0xA1, i 3, p 0, i 3, i 0x02200000, p 0) p .r9"
  IntPtrCmp $9 -1 nextName
  StrCpy $pin $9
  System::Call "kernel32::GetFileAttributesW(w r8) i .r4"
  IntOp $4 $4 & 0x410 ; FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY
  IntCmp $4 0x10 pinned
  Call unpinUnpackFolder ; not the folder just made: leave it alone
  Goto nextName
noFolder:
  System::Free $5
  System::Call 'kernel32::LocalFree(p r3)'
  Goto failed
pinned:
  StrCpy $unpack $8
  System::Free $5
  System::Call 'kernel32::LocalFree(p r3)'
  Call markUnpackFolder
)";
}

// The first window (firstwindow.exe, unpacked before anything else): started
// at once unless the run is quiet, with the payload's size and the unpack
// folder, so that its bar follows the unpack. It goes by itself when
// installer.exe has shown its status window; closeFirstWindow ends it
// wherever installer.exe does not get that far (and before the unpack
// folder is removed, which a running program in it would keep).
static std::string firstWindowScript(PackArch arch, unsigned long long payloadBytes, const std::string &staged)
{
    // STARTUPINFOW (cb first, the rest zero) and PROCESS_INFORMATION
    const char *startupSize = arch == PackX64 ? "104" : "68";
    return std::string(R"nsis(
Function startFirstWindow
  StrCmp $quiet 1 done
  System::Alloc 104
  Pop $1
  System::Call "*$1(i )nsis") + startupSize + R"nsis()"
  System::Alloc 24
  Pop $2
  StrCpy $3 "$unpack\)nsis" + FirstWindowName + R"nsis("
  StrCpy $4 '"$3" )nsis" + std::to_string(payloadBytes) + R"nsis( $unpack'
  StrCpy $0 $unpack
  System::Call "kernel32::CreateProcessW(w r3, w r4, p 0, p 0, i 0, i 0, p 0, w r0, p r1, p r2) i .r5"
  IntCmp $5 0 freed
  System::Call "*$2(p .r6, p .r7)"
  System::Call "kernel32::CloseHandle(p r7)"
  StrCpy $firstWindow $6
freed:
  System::Free $1
  System::Free $2
done:
FunctionEnd

; installer.exe starts once the first window is up (its message loop
; running), so that its status window comes after it, never before
Function firstWindowUp
  StrCmp $firstWindow 0 done
  System::Call "user32::WaitForInputIdle(p $firstWindow, i )nsis" + std::to_string(FirstWindowStartWaitMs) + R"nsis()"
done:
FunctionEnd

; A failure before installer.exe runs: one line (the text on the stack) in
; errors.log of the start folder, the folder installer.exe writes its logs
; into. firstwindow.exe appends it, never through a link in an elevated
; run (the script cannot check what a name leads to): the one in the
; unpack folder, else a copy in the plug-in folder (nothing unpacked yet).
Function noteSetupFailure
  Exch $1
  Push $2
  Push $0
  StrCmp $unpack "" copy
  IfFileExists "$unpack\)nsis" + FirstWindowName + R"nsis(" 0 copy
  StrCpy $2 "$unpack\)nsis" + FirstWindowName + R"nsis("
  Goto note
copy:
  InitPluginsDir
  SetOutPath $PLUGINSDIR
  ClearErrors
  File "/oname=$PLUGINSDIR\)nsis" + FirstWindowName + R"nsis(" ")nsis" + staged + R"nsis("
  IfErrors done
  StrCpy $2 "$PLUGINSDIR\)nsis" + FirstWindowName + R"nsis("
note:
  ExecWait '"$2" --note "$EXEDIR" "$1"' $0
done:
  ; no longer in the plug-in folder, which the stub could not remove at the
  ; end while it is the current folder
  SetOutPath $TEMP
  ClearErrors
  Pop $0
  Pop $2
  Pop $1
FunctionEnd

Function closeFirstWindow
  StrCmp $firstWindow 0 done
  System::Call "kernel32::TerminateProcess(p $firstWindow, i 0)"
  System::Call "kernel32::WaitForSingleObject(p $firstWindow, i 5000)"
  System::Call "kernel32::CloseHandle(p $firstWindow)"
  StrCpy $firstWindow 0
done:
FunctionEnd
)nsis";
}

// One file of the payload after the stub's data, written into its place by
// firstwindow.exe, which proves it whole by its SHA-256 (the hash is part of
// this script, which the stub's own check covers). Its answer 1 means the
// setup program is damaged; any other failure is the unpack's.
static std::string payloadTakeScript(const PackEntry &entry, size_t index)
{
    std::string name, label = "taken" + std::to_string(index);
    nsisQuote(entry.name, &name);
    return "  ; " + entry.name + ": from the payload, proved whole as it is written\n"
           "  StrCpy $1 " + unpackPath(entry.folder) + "\n"
           "  StrCpy $2 " + name + "\n"
           "  ClearErrors\n"
           "  ExecWait '\"$unpack\\" + FirstWindowName + "\" " +
           payloadTakeArguments(entry.payloadOffset, entry.bytes, entry.sha256, "$EXEPATH", "$1\\$2") + "' $0\n"
           "  IfErrors failed\n"
           "  StrCmp $0 " + std::to_string(PayloadTaken) + " " + label + "\n"
           "  StrCmp $0 " + std::to_string(PayloadDamaged) + " 0 failed\n"
           "  StrCpy $damaged 1\n"
           "  Goto failed\n" +
           label + ":\n";
}

// "$unpack\<folder>\<name>", quoted
static std::string unpackFilePath(const std::string &folder, const std::string &name)
{
    std::string quotedName;
    nsisQuote(name, &quotedName); // validated names: always quotable
    std::string path = unpackPath(folder);
    return path.substr(0, path.size() - 1) + "\\" + quotedName.substr(1);
}

// The removal of the unpack folder wherever the setup program ends without
// handing it on: every file the script wrote (and the errors.log of an
// installer.exe that ended at once) and every folder it made
// (deepest first) go by their names while the pin still holds the folder,
// so that no one can rename it away and put another folder, or a junction,
// in its place meanwhile; only then is it unpinned and removed, and only
// when empty (no recursion through a name that could lead elsewhere by
// then).
static std::string removalScript(const PackPlan &plan)
{
    std::string text = "\nFunction removeUnpackFolder\n  StrCmp $unpack \"\" unpinned\n";
    for (const PackEntry &entry : plan.entries)
        text += "  Delete " + unpackFilePath(entry.folder, entry.name) + "\n";
    text += "  Delete " + unpackFilePath(ManifestFolderName, "MANIFEST.MF") + "\n";
    text += "  Delete " + unpackFilePath("", StartDirFilename) + "\n";
    text += "  Delete " + unpackFilePath("", UnpackMarkerFilename) + "\n";
    // what installer.exe leaves when it cannot name the folder (exit code 8)
    text += "  Delete " + unpackFilePath("", ErrorsFilename) + "\n";
    for (size_t i = plan.folders.size(); i-- > 0;)
        text += "  RMDir " + unpackPath(plan.folders[i]) + "\n";
    text += "unpinned:\n"
            "  Call unpinUnpackFolder\n"
            "  StrCmp $unpack \"\" +2\n"
            "  RMDir $unpack\n"
            "  ClearErrors\n"
            "FunctionEnd\n";
    return text;
}

std::string setupScript(const PackPlan &plan, PackArch arch, const std::string &filesFolder,
                        const std::string &outFile, const std::string &identityLines, PackRunAs runAs)
{
    std::string script = ScriptHead;
    if (runAs != RunAsAdmin) {
        std::string level = "RequestExecutionLevel ";
        script.replace(script.find(level + "admin"), level.size() + 5, level + nsisExecutionLevel(runAs));
    }
    script += elevationScript();
    script += deploymentSwitchesScript();
    script += environmentScript(runAs);
    script += commandLineCheckScript();
    bool firstWindow = !plan.entries.empty() && plan.entries[0].added && plan.entries[0].name == FirstWindowName;
    if (firstWindow)
        script += firstWindowScript(arch, plan.payloadBytes, filesFolder + "/" + stagedName(1));
    else
        script += "\nFunction firstWindowUp\nFunctionEnd\n\nFunction closeFirstWindow\nFunctionEnd\n"
                  "\n; no program to write errors.log with\n"
                  "Function noteSetupFailure\n  Exch $0\n  Pop $0\nFunctionEnd\n";
    script += removalScript(plan);
    script += MarkUnpackFolderScript;
    script += unpackFolderScript(arch, runAs);
    script += "\n  ; the package\n";
    for (const std::string &folder : plan.folders)
        script += "  CreateDirectory " + unpackPath(folder) + "\n  IfErrors failed\n";
    std::string current = "\x01"; // no folder yet
    for (size_t i = 0; i < plan.entries.size(); i++) {
        const PackEntry &entry = plan.entries[i];
        if (entry.folder != current) {
            script += "  SetOutPath " + unpackPath(entry.folder) + "\n  IfErrors failed\n";
            current = entry.folder;
        }
        if (entry.inPayload)
            continue; // taken out of the payload below, once every small file is there
        std::string target;
        nsisQuote("/oname=" + entry.name, &target);
        script += "  File " + target + " \"" + filesFolder + "/" + stagedName(i + 1) + "\"\n";
        if (i == 0 && firstWindow)
            script += "  Call startFirstWindow\n";
    }
    for (size_t i = 0; firstWindow && i < plan.entries.size(); i++)
        if (plan.entries[i].inPayload)
            script += payloadTakeScript(plan.entries[i], i);
    script += "  SetOutPath " + unpackPath(ManifestFolderName) + "\n  IfErrors failed\n";
    script += "  File \"/oname=MANIFEST.MF\" \"" + filesFolder + "/manifest\"\n";
    script += R"(
  ; the folder that holds the setup program, for the bootstrapper's logs.
  ; FileWrite writes the ANSI code page, which the 8-bit bootstrapper reads:
  ; a name that does not read back unchanged is written by its short form
  ; (without one, the long name stays).
  StrCpy $1 $EXEDIR
  StrCpy $3 0
startDir:
  FileOpen $0 "$unpack\startdir.txt" w
  IfErrors failed
  FileWrite $0 "$1$\r$\n"
  FileClose $0
  IfErrors failed
  StrCmp $3 1 startDirDone
  StrCpy $3 1
  FileOpen $0 "$unpack\startdir.txt" r
  IfErrors failed
  FileRead $0 $2
  FileClose $0
  ClearErrors
  StrCmpS $2 "$1$\r$\n" startDirDone
  GetFullPathName /SHORT $1 $EXEDIR
  ClearErrors
  StrCmp $1 "" startDirDone startDir
startDirDone:

  ; installer.exe with the setup program's own arguments
  Call firstWindowUp
  SetOutPath $unpack
  ClearErrors
  StrCmp $arguments "" 0 +3
  ExecWait '"$unpack\installer.exe"' $0
  Goto +2
  ExecWait '"$unpack\installer.exe" $arguments' $0
  IfErrors notStarted
  Call closeFirstWindow
  SetErrorLevel $0
  ; a folder the 8-bit programs cannot name: installer.exe did nothing there
  ; but say why (appended to its start folder's errors.log, never through a
  ; link), and cleanup.exe could not be handed it
  StrCmp $0 )" + std::to_string(InstallFolderNameUnusable) + R"( 0 +3
  SetOutPath $TEMP
  Call removeUnpackFolder
  Return

notStarted:
  Call closeFirstWindow
  Push "$EXEFILE: $unpack\installer.exe could not be started: exit code )" + std::to_string(SetupStartFailedCode) + R"("
  Call noteSetupFailure
  SetOutPath $TEMP
  Call removeUnpackFolder
  StrCmp $quiet 1 +2
  MessageBox MB_OK|MB_ICONSTOP "The installation could not start $unpack\installer.exe."
  SetErrorLevel )" + std::to_string(SetupStartFailedCode) + R"(
  Return

failed:
  Abort
SectionEnd
)";
    // the two settings that differ from package to package
    std::string head = "Target " + std::string(nsisTarget(arch)) + "\nOutFile \"" + outFile + "\"\n";
    // no file's time goes into the program: the same files build the same
    // bytes from any copy of the package (the unpacked files take the time
    // they are written)
    head += "SetDateSave off\n";
    // what Windows shows of the program: its name, version block and icon
    head += identityLines.empty() ? "Name \"Tavrix Installer\"\nCaption \"Tavrix Installer\"\n" : identityLines;
    size_t after = script.find('\n') + 1; // after the first comment line
    script.insert(after, head);
    return script;
}
