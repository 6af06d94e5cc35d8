/*
 * Decides whether a command line is short enough to be handed on through NSIS strings, once as C++
 * functions and once as script text that makes the same test when the setup program runs. Both
 * compare the whole line and the line for installer.exe with NsisStringChars, so a change to one
 * rule has to be made in the other. The script uses $arguments, $quiet, noteSetupFailure and
 * pluginsFolderGoes, which the script around it must provide, with both variables set before the
 * call.
 */
#include "pack/SetupCommandLine.h"

#include "pack/SetupScript.h"

static_assert(UnpackNameTries <= 100, "the unpack folder's number n has at most two digits");

size_t installerLineChars(size_t tempChars, size_t argumentChars)
{
    return tempChars + argumentChars + InstallerLineOverhead;
}

// A length equal to the limit still fits, as in the script, where IntCmp jumps to refused only for
// a greater one.
bool commandLineFits(size_t wholeChars, size_t tempChars, size_t argumentChars)
{
    return wholeChars <= NsisStringChars && installerLineChars(tempChars, argumentChars) <= NsisStringChars;
}

// The system's copy of the line is read in pieces of QuietPieceChars that
// overlap by 3 characters, so that every 4 characters in a row lie whole in
// one piece; the first piece gets a blank before it, the last one after it
// (the line's ends count as blanks).
enum { QuietPieceChars = 1000, QuietPieceStep = QuietPieceChars - 3 };

// The @marks@ are filled in by commandLineCheckScript. A line of 1500 characters is scanned in
// pieces from 0 and 997; the second holds the last 503 and a blank, and the next start, 1994, lies
// past the end.
static const char CommandLineCheck[] = R"nsis(
; The command line as the system holds it, and the one installer.exe would
; get with the longest unpack folder name: either longer than a string
; holds, and nothing is unpacked
Function commandLineCheck
  System::Call "kernel32::GetCommandLineW() p .r1"
  System::Call "kernel32::lstrlenW(p r1) i .r2"
  StrLen $3 $TEMP
  StrLen $4 $arguments
  IntOp $5 $3 + $4
  IntOp $5 $5 + @overhead@
  IntCmp $2 @limit@ 0 0 refused
  IntCmp $5 @limit@ 0 0 refused
  Return
refused:
  StrCmp $quiet 1 quietRefusal
  Call quietInWholeLine
  StrCmp $6 1 quietRefusal
  IntOp $6 @limit@ - @overhead@
  IntOp $6 $6 - $3
  MessageBox MB_OK|MB_ICONSTOP "The command line is too long ($2 characters). This setup program hands on at most @limit@ characters, which leaves at most $6 characters for the install details with the temporary folder $TEMP. Nothing was installed.$\r$\n$\r$\nShorten the command line, or put the answers in a file with a short path (-s <file>)."
quietRefusal:
  Push "$EXEFILE: the command line is too long to hand on ($2 characters); nothing was unpacked: exit code @code@"
  Call noteSetupFailure
  SetErrorLevel @code@
  Call pluginsFolderGoes
  Quit
FunctionEnd

; $6 = 1 when the whole line ($1, of $2 characters) holds "-q", "-s" or
; "/S" with a blank or the line's end on both sides
Function quietInWholeLine
  StrCpy $6 0
  StrCpy $7 0
piece:
  IntCmp $7 $2 quietDone 0 quietDone
  IntOp $8 $7 * 2
  IntPtrOp $8 $1 + $8
  System::Call "kernel32::lstrcpynW(w .r9, p r8, i @piecePlusOne@)"
  StrCmp $7 0 0 +2
  StrCpy $9 " $9"
  IntOp $8 $7 + @piece@
  IntCmp $8 $2 0 scan 0
  StrCpy $9 "$9 "
scan:
  StrCpy $8 0
window:
  StrCpy $0 $9 4 $8
  StrLen $R2 $0
  IntCmp $R2 4 0 nextPiece nextPiece
  StrCmpS $0 " -q " quietFound
  StrCmpS $0 " -s " quietFound
  StrCmpS $0 " /S " quietFound
  IntOp $8 $8 + 1
  Goto window
nextPiece:
  IntOp $7 $7 + @step@
  Goto piece
quietFound:
  StrCpy $6 1
quietDone:
FunctionEnd
)nsis";

// The search goes on from the place just filled, and the digits put there contain no mark, so the
// loop ends.
static void fill(std::string *text, const std::string &mark, size_t value)
{
    for (size_t at = text->find(mark); at != std::string::npos; at = text->find(mark, at))
        text->replace(at, mark.size(), std::to_string(value));
}

std::string commandLineCheckScript()
{
    std::string script = CommandLineCheck;
    fill(&script, "@limit@", NsisStringChars);
    fill(&script, "@overhead@", InstallerLineOverhead);
    fill(&script, "@code@", SetupCommandLineTooLongCode);
    // lstrcpynW counts the closing null in its limit, so 1001 is needed to get 1000 characters.
    fill(&script, "@piecePlusOne@", QuietPieceChars + 1);
    fill(&script, "@piece@", QuietPieceChars);
    fill(&script, "@step@", QuietPieceStep);
    return script;
}
