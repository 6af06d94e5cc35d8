#include "FileLinks.h"

#include <windows.h>

#include "LinuxCommand.h"

bool makeHardLink(const std::string &target, const std::string &link)
{
    return CreateHardLinkA(link.c_str(), target.c_str(), NULL) != 0;
}

bool makeSymbolicLink(const std::string &target, const std::string &link)
{
    std::string output;
    // the folders by Wine's mapping, the names as they are: a name that does
    // not exist yet may not map. A link left by an earlier run under the
    // same name (Wine reuses process ids, which name the test folders) is
    // replaced: under Wine the tests' folder clean-up leaves such links behind.
    size_t slash = target.find_last_of('\\');
    std::string from = unixPathOf(target.substr(0, slash)) + "/" + target.substr(slash + 1);
    size_t linkSlash = link.find_last_of('\\');
    std::string at = unixPathOf(link.substr(0, linkSlash)) + "/" + link.substr(linkSlash + 1);
    return slash != std::string::npos && linkSlash != std::string::npos && runLinuxCommand({"/bin/ln", "-sfn", from, at}, &output) == 0;
}

void removeLink(const std::string &link)
{
    std::string output;
    std::string at = unixPathOf(link);
    if (!at.empty())
        runLinuxCommand({"/bin/rm", "-f", at}, &output);
}

bool makeLink(LinkKind kind, const std::string &target, const std::string &link)
{
    return kind == HardLink ? makeHardLink(target, link) : makeSymbolicLink(target, link);
}

const char *linkKindName(LinkKind kind)
{
    return kind == HardLink ? "hard link" : "symbolic link";
}
