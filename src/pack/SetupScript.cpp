#include "pack/SetupScript.h"

#include "pack/NsisText.h"

static_assert(SetupUnpackFailedCode == 20, "the script's failure handler sets 20");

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
SetCompressor /SOLID lzma
CRCCheck on
SilentInstall silent
RequestExecutionLevel admin
AllowSkipFiles off
SetOverwrite on

Var unpack
Var arguments
Var quiet

Function .onInit
  ; the one "$" that names from the package folder use
  StrCpy $R9 "$$"
  StrCpy $unpack ""
  Call readArguments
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
FunctionEnd

; Any failure before installer.exe runs: nothing stays behind.
Function .onInstFailed
  StrCmp $unpack "" +3
  SetOutPath $TEMP
  RMDir /r $unpack
  StrCmp $quiet 1 +2
  MessageBox MB_OK|MB_ICONSTOP "The installation could not be unpacked into the temporary folder $TEMP.$\r$\nMake room on that drive (or point TEMP at another folder) and start it again."
  SetErrorLevel )" "20" R"(
FunctionEnd

Section
  ; a new folder of its own under the temporary folder
  ClearErrors
  GetTempFileName $unpack
  IfErrors failed
  StrCmp $unpack "" failed
  Delete $unpack
  IfErrors failed
  CreateDirectory $unpack
  IfErrors failed
)";

std::string setupScript(const PackPlan &plan, PackArch arch, const std::string &filesFolder,
                        const std::string &outFile, const std::string &identityLines)
{
    std::string script = ScriptHead;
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
        std::string target;
        nsisQuote("/oname=" + entry.name, &target);
        script += "  File " + target + " \"" + filesFolder + "/" + stagedName(i + 1) + "\"\n";
    }
    script += "  SetOutPath " + unpackPath("META-INF") + "\n  IfErrors failed\n";
    script += "  File \"/oname=MANIFEST.MF\" \"" + filesFolder + "/manifest\"\n";
    script += R"(
  ; the folder that holds the setup program, for the bootstrapper's logs
  FileOpen $0 "$unpack\startdir.txt" w
  IfErrors failed
  FileWrite $0 "$EXEDIR$\r$\n"
  FileClose $0
  IfErrors failed

  ; installer.exe with the setup program's own arguments
  SetOutPath $unpack
  ClearErrors
  StrCmp $arguments "" 0 +3
  ExecWait '"$unpack\installer.exe"' $0
  Goto +2
  ExecWait '"$unpack\installer.exe" $arguments' $0
  IfErrors notStarted
  SetErrorLevel $0
  Return

notStarted:
  SetOutPath $TEMP
  RMDir /r $unpack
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
    // what Windows shows of the program: its name, version block and icon
    head += identityLines.empty() ? "Name \"Tavrix Installer\"\nCaption \"Tavrix Installer\"\n" : identityLines;
    size_t after = script.find('\n') + 1; // after the first comment line
    script.insert(after, head);
    return script;
}
