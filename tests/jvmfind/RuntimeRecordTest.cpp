// The record rule of a JVM home that this toolkit installed: the text it
// writes reads back, a text of other origin or with a broken count is no
// record, and the folder's counts against the record decide whole, cut or
// half made; only a record of this toolkit's own, made in this very folder,
// lets the folder be removed.
#include <gtest/gtest.h>

#include "jvm/find/RuntimeRecord.h"

namespace {

RuntimeRecord whole(unsigned long long files, unsigned long long bytes, const char *identity)
{
    RuntimeRecord record;
    memset(&record, 0, sizeof record);
    record.madeHere = true;
    record.files = files;
    record.bytes = bytes;
    textCopy(record.identity, sizeof record.identity, identity);
    return record;
}

TEST(RuntimeRecordTest, TextReadsBackAndOtherTextsAreNoRecord)
{
    RuntimeRecord written = whole(1505, 123456789012ULL, "0000abcd-0000000100000002");
    char text[RuntimeRecordTextCapacity];
    ASSERT_TRUE(runtimeRecordText(&written, text, sizeof text));
    EXPECT_STREQ("Tavrix runtime record 1\r\nstate=whole\r\nmade-by=tavrix installer\r\nfiles=1505\r\n"
                 "bytes=123456789012\r\nfolder=0000abcd-0000000100000002\r\n",
                 text);
    RuntimeRecord read;
    ASSERT_TRUE(parseRuntimeRecord(text, &read));
    EXPECT_FALSE(read.unpacking);
    EXPECT_TRUE(read.madeHere);
    EXPECT_EQ(1505u, read.files);
    EXPECT_EQ(123456789012ULL, read.bytes);
    EXPECT_STREQ("0000abcd-0000000100000002", read.identity);
    // a text that does not fit is refused, never cut
    char small[40];
    EXPECT_FALSE(runtimeRecordText(&written, small, sizeof small));

    struct Case {
        const char *text;
        bool record;
        bool unpacking;
        bool madeHere;
    } cases[] = {
        {"Tavrix runtime record 1\nstate=unpacking\nmade-by=tavrix installer\nfolder=1-2\n", true, true, true},
        {"Tavrix runtime record 1\r\nstate=whole\r\nfiles=3\r\nbytes=4\r\n", true, false, false},
        {"Tavrix runtime record 1\nstate=whole\nmade-by=someone else\nfiles=3\nbytes=4\n", true, false, false},
        {"Tavrix runtime record 1\nstate=whole\nfiles=3\n", false, false, false},             // no bytes
        {"Tavrix runtime record 1\nstate=whole\nfiles=3x\nbytes=4\n", false, false, false},    // not a number
        {"Tavrix runtime record 1\nstate=whole\nfiles=\nbytes=4\n", false, false, false},      // empty number
        {"Tavrix runtime record 1\nstate=whole\nfiles=12345678901234567890\nbytes=4\n", false, false, false},
        {"Tavrix runtime record 1\nstate=done\nfiles=3\nbytes=4\n", false, false, false},      // unknown state
        {"Tavrix runtime record 1\nfiles=3\nbytes=4\n", false, false, false},                  // no state
        {"Tavrix runtime record 12\nstate=whole\nfiles=3\nbytes=4\n", false, false, false},    // another head
        {"state=whole\nfiles=3\nbytes=4\n", false, false, false},
        {"", false, false, false},
    };
    for (const Case &c : cases) {
        RuntimeRecord record;
        EXPECT_EQ(c.record, parseRuntimeRecord(c.text, &record)) << c.text;
        if (c.record) {
            EXPECT_EQ(c.unpacking, record.unpacking) << c.text;
            EXPECT_EQ(c.madeHere, record.madeHere) << c.text;
        }
    }
}

TEST(RuntimeRecordTest, CountsAgainstTheRecordDecide)
{
    RuntimeRecord record = whole(77, 59000000, "1-2");
    RuntimeRecord unpacking = record;
    unpacking.unpacking = true;
    struct Case {
        const RuntimeRecord *record;
        unsigned long long files, bytes;
        RuntimeRecordVerdict verdict;
    } cases[] = {
        {&record, 77, 59000000, RuntimeRecordWhole},
        {&record, 78, 59000100, RuntimeRecordWhole}, // a log the JVM wrote into its home
        {&record, 76, 59000000, RuntimeRecordCut},   // a file missing
        {&record, 77, 58999999, RuntimeRecordCut},   // a file cut short
        {&record, 40, 30000000, RuntimeRecordCut},
        {&record, 0, 0, RuntimeRecordCut},
        {&unpacking, 77, 59000000, RuntimeRecordHalfMade}, // never finished, whatever it holds
        {NULL, 77, 59000000, RuntimeRecordDamaged},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.verdict, judgeRuntimeRecord(c.record, c.files, c.bytes))
            << c.files << " files, " << c.bytes << " bytes: " << runtimeRecordVerdictText(c.verdict);
}

TEST(RuntimeRecordTest, OnlyTheToolkitsOwnFolderMayBeRemoved)
{
    RuntimeRecord record = whole(1, 1, "0000abcd-0000000100000002");
    EXPECT_TRUE(runtimeRecordOwnsFolder(&record, "0000abcd-0000000100000002"));
    EXPECT_FALSE(runtimeRecordOwnsFolder(&record, "0000abcd-0000000100000003")); // a copy elsewhere
    EXPECT_FALSE(runtimeRecordOwnsFolder(&record, ""));
    EXPECT_FALSE(runtimeRecordOwnsFolder(&record, NULL));
    RuntimeRecord foreign = record;
    foreign.madeHere = false;
    EXPECT_FALSE(runtimeRecordOwnsFolder(&foreign, "0000abcd-0000000100000002"));
    RuntimeRecord noIdentity = whole(1, 1, "");
    EXPECT_FALSE(runtimeRecordOwnsFolder(&noIdentity, ""));
    EXPECT_FALSE(runtimeRecordOwnsFolder(NULL, "0000abcd-0000000100000002"));
}

} // namespace
