#include "pack/SetupEnvironment.h"

#include "launch/ChildEnvironment.h"

const char InstallFolderVariable[] = "TAVRIX_INSTALL_DIR";

// SetEnvironmentVariableW with a null value removes the variable.
static std::string setVariable(const std::string &name, const std::string &value)
{
    return "  System::Call 'kernel32::SetEnvironmentVariableW(w \"" + name + "\", " + value + ")'\n";
}

std::string environmentScript(PackRunAs runAs)
{
    std::string script = "\n; the environment installer.exe and the wizard inherit: \"/D=<folder>\" as a\n"
                         "; variable the wizard can read (and no such variable without \"/D=\"), no\n"
                         "; Java option variables of the user's in an elevated run, and the rights\n"
                         "; of a setup program that runs without elevation\n"
                         "Function environmentForInstaller\n";
    const char *layer = childCompatLayer(runAs);
    if (*layer)
        script += setVariable("__COMPAT_LAYER", std::string("w \"") + layer + "\"");
    script += "  StrCmp $INSTDIR \"\" 0 installFolder\n";
    script += setVariable(InstallFolderVariable, "p 0");
    script += "  Goto installFolderSet\ninstallFolder:\n";
    script += setVariable(InstallFolderVariable, "w \"$INSTDIR\"");
    script += "installFolderSet:\n  StrCmp $elevated 1 0 done\n";
    for (const ChildVariableRule &rule : ChildVariableRules)
        script += setVariable(rule.name, "p 0");
    script += "done:\nFunctionEnd\n";
    return script;
}
