// Links as a user who prepares a folder for an elevated program would make
// them: hard links through the platform, symbolic links from Linux (Wine
// opens through both as Windows does; it cannot make junctions or mount
// points). Test code only.
#ifndef TAVRIX_TESTS_FILELINKS_H
#define TAVRIX_TESTS_FILELINKS_H

#include <string>

// link: a second name of the existing file target.
bool makeHardLink(const std::string &target, const std::string &link);
// link: a Unix symbolic link to target (a file, a folder, or nothing).
bool makeSymbolicLink(const std::string &target, const std::string &link);
// Removes the link itself (never what it leads to).
void removeLink(const std::string &link);

// The kinds a test makes in a table.
enum LinkKind { HardLink, SymbolicLink };
const LinkKind EveryLinkKind[] = {HardLink, SymbolicLink};
bool makeLink(LinkKind kind, const std::string &target, const std::string &link);
const char *linkKindName(LinkKind kind);

#endif
