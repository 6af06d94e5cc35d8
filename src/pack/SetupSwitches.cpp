#include "pack/SetupSwitches.h"

// deploymentSwitches walks the tokens as the NSIS stub does: blanks skipped,
// a token that starts with a double quote runs through the next one, any
// other to the next blank. $R0 collects what is handed on, each kept token
// with the blanks before it (none before the first); the text stays exactly
// as given when nothing is taken out, trailing blanks included.
static const char DeploymentSwitches[] = R"(
; "/S" and "/NCRC", the NSIS stub's own switches, out of the text handed on
Function deploymentSwitches
  StrCpy $silent 0
  StrCpy $R0 ""
  StrCpy $R1 0
  StrCpy $1 0
nextToken:
  StrCpy $2 $1
blanks:
  StrCpy $0 $arguments 1 $1
  StrCmp $0 " " 0 +3
  IntOp $1 $1 + 1
  Goto blanks
  StrCmp $0 "" finished
  StrCpy $3 $1
  StrCpy $4 " "
  StrCmp $0 '"' 0 seek
  StrCpy $4 '"'
  IntOp $1 $1 + 1
seek:
  StrCpy $0 $arguments 1 $1
  StrCmp $0 "" tokenEnd
  StrCmpS $0 $4 found
  IntOp $1 $1 + 1
  Goto seek
found:
  StrCmp $4 '"' 0 tokenEnd
  IntOp $1 $1 + 1
tokenEnd:
  IntOp $5 $1 - $3
  StrCpy $0 $arguments $5 $3
  StrCmpS $0 "/S" silentSwitch
  StrCmpS $0 "/NCRC" takenOut
  StrCmp $R0 "" 0 +3
  StrCpy $R0 $0
  Goto nextToken
  IntOp $5 $1 - $2
  StrCpy $0 $arguments $5 $2
  StrCpy $R0 "$R0$0"
  Goto nextToken
silentSwitch:
  StrCpy $silent 1
takenOut:
  StrCpy $R1 1
  Goto nextToken
finished:
  StrCmp $R1 0 unchanged
  StrCmp $R0 "" +3
  StrCpy $0 $arguments "" $2
  StrCpy $R0 "$R0$0"
  StrCpy $arguments $R0
unchanged:
FunctionEnd

; installer.exe runs quiet when the setup program does: a last token "-q"
; or "-s" gets the blank that installer.exe's switch rule reads, and a "/S"
; run without either switch hands on "-q " after the text given
Function quietForInstaller
  StrCmp $quiet 1 done
  StrCpy $0 " $arguments" "" -3
  StrCmpS $0 " -q" lastSwitch
  StrCmpS $0 " -s" lastSwitch
  StrCmp $silent 1 0 done
  StrCmp $arguments "" 0 +3
  StrCpy $arguments "-q "
  Goto quiet
  StrCpy $arguments "$arguments -q "
  Goto quiet
lastSwitch:
  StrCpy $arguments "$arguments "
quiet:
  StrCpy $quiet 1
done:
FunctionEnd
)";

std::string deploymentSwitchesScript()
{
    return DeploymentSwitches;
}
