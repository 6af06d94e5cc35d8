// The rule of the removal by handle: whether the folder opened once more is
// the one checked, and what happens to each entry as its folder's listing
// and its own handle show it. Platform-free: also built natively.
#include <gtest/gtest.h>

#include <cstring>

#include "cleanup/RemovalRules.h"

namespace {

// These are initialised by position. Other differs from Checked only in the last number (78
// against 77) and OtherVolume only in the first, so a comparison that skipped either of those
// fields would fail a row below.
const FileKey Checked = {0x1234, 0, 77};
const FileKey Other = {0x1234, 0, 78};
const FileKey OtherVolume = {0x9999, 0, 77};
const FileKey None = {0, 0, 0};

struct StartRow {
    const char *what;
    bool opened, missing, folder, link;
    FileKey found, checked;
    RemovalStart expected;
};

TEST(RemovalRulesTest, OnlyTheFolderCheckedIsRemoved)
{
    // A link outranks the identity: with equal keys and link set the row expects
    // RemovalStartLinked. With equal keys but no folder it expects RemovalStartReplaced, so equal
    // keys alone do not permit the removal.
    const StartRow rows[] = {
        {"the folder checked", true, false, true, false, Checked, Checked, RemovalStartChecked},
        {"renamed away, another folder put there", true, false, true, false, Other, Checked, RemovalStartReplaced},
        {"the same index on another volume", true, false, true, false, OtherVolume, Checked, RemovalStartReplaced},
        {"a file of the same identity is no folder", true, false, false, false, Checked, Checked,
         RemovalStartReplaced},
        {"a junction put there", true, false, true, true, Other, Checked, RemovalStartLinked},
        {"a link never counts, even of that identity", true, false, true, true, Checked, Checked,
         RemovalStartLinked},
        {"nothing by that name", false, true, false, false, None, Checked, RemovalStartGone},
        {"cannot be opened", false, false, false, false, None, Checked, RemovalStartUnknown},
        {"no identity from the file system", true, false, true, false, None, None, RemovalStartUnknown},
        {"no identity checked", true, false, true, false, Checked, None, RemovalStartUnknown},
    };
    for (const StartRow &row : rows) {
        // Filled by position, so the order here must follow the declaration of RemovalStartFacts.
        // Four bools stand side by side: a swapped pair would still compile and judge the wrong
        // facts.
        RemovalStartFacts facts = {row.opened, row.missing, row.folder, row.link, row.found, row.checked};
        EXPECT_EQ(row.expected, judgeRemovalStart(&facts)) << row.what;
    }
    // FolderRemovalTest looks for the same phrase in the text of its leftovers, so rewording it
    // breaks both tests.
    EXPECT_NE(nullptr, strstr(removalStartText(RemovalStartReplaced), "replaced after its check"));
}

struct EntryRow {
    const char *what;
    RemovalEntryFacts facts;
    RemovalEntryAction expected;
};

// The listing and the handle are weighed together. When listedLink is set but openedLink is clear,
// the handle has reached the target, and deleting by it would remove the target, so the entry is
// left. Depth holds back folders, not files: a folder at RemovalDepthLimit - 2 is entered and one
// at RemovalDepthLimit - 1 is too deep, yet a plain file at RemovalDepthLimit is still deleted.
TEST(RemovalRulesTest, LinksGoThemselvesAndOnlyRealFoldersAreEntered)
{
    // dot, kept, listedLink, opened, openedFolder, openedLink, openedElsewhere, depth
    const EntryRow rows[] = {
        {"\".\"", {true, false, false, true, true, false, false, 0}, RemovalPassOver},
        {"the running program's own file", {false, true, false, false, false, false, false, 0}, RemovalKeep},
        {"a plain file", {false, false, false, true, false, false, false, 0}, RemovalDeleteFile},
        {"a real sub-folder", {false, false, false, true, true, false, false, 3}, RemovalEnter},
        {"a junction (Windows opens the link itself)", {false, false, true, true, true, true, false, 0},
         RemovalDeleteLink},
        {"a file symbolic link opened as itself", {false, false, false, true, false, true, false, 0},
         RemovalDeleteLink},
        {"a folder link the system opened through (Wine)", {false, false, true, true, true, false, false, 0},
         RemovalLeaveLink},
        {"a file link the system opened through: its path is the target's (Wine)",
         {false, false, false, true, false, false, true, 0}, RemovalLeaveLink},
        {"a folder reached elsewhere is never entered", {false, false, false, true, true, false, true, 0},
         RemovalLeaveLink},
        {"held, or not to be opened", {false, false, false, false, false, false, false, 0}, RemovalLeaveUnopened},
        {"the deepest folder still entered",
         {false, false, false, true, true, false, false, RemovalDepthLimit - 2}, RemovalEnter},
        {"one deeper is left", {false, false, false, true, true, false, false, RemovalDepthLimit - 1},
         RemovalTooDeep},
        {"a file that deep still goes", {false, false, false, true, false, false, false, RemovalDepthLimit}, RemovalDeleteFile},
    };
    for (const EntryRow &row : rows)
        EXPECT_EQ(row.expected, decideRemovalEntry(&row.facts)) << row.what;
}

} // namespace
