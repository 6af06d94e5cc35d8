// What a folder holds, as the tests compare it: the names of its entries
// ("." and ".." left out), sorted. Test code only.
#ifndef TAVRIX_TESTS_FOLDERENTRIES_H
#define TAVRIX_TESTS_FOLDERENTRIES_H

#include <string>
#include <vector>

// Marks a folder's name with a trailing "\" (a file's name stays as it is).
enum EntryMarks { NamesOnly, FoldersMarked };

// The entries of folder; none when it does not exist.
std::vector<std::string> folderEntries(const std::string &folder, EntryMarks marks = NamesOnly);
// The same for a folder named beyond the code page.
std::vector<std::wstring> folderEntriesWide(const std::wstring &folder);

#endif
