// Whole-line reading of the files the clean-up takes names from, on a real
// file in text mode.
#include "TestSupport.h"

#include "launch/LineReader.h"

namespace {

class LineReaderTest : public SandboxTest {};

TEST_F(LineReaderTest, OverlongLinesAreNeverHandedOutInPieces)
{
    std::string longLine = "Name: " + std::string(5000, 'a');
    // exactly 999 characters fit a 1000-byte buffer; 1000 do not
    std::string fits(999, 'f');
    std::string tooLong(1000, 't');
    writeFileText("lines.txt", "first\r\n" + longLine + "\nName: after\n" + fits + "\n" + tooLong + "\n\nlast");
    FILE *file = fopen("lines.txt", "rt");
    ASSERT_NE(nullptr, file);
    char line[1000];
    EXPECT_EQ(LineRead, readWholeLine(file, line, sizeof line));
    EXPECT_STREQ("first", line);
    EXPECT_EQ(LineTooLong, readWholeLine(file, line, sizeof line));
    EXPECT_STREQ("", line);
    EXPECT_EQ(LineRead, readWholeLine(file, line, sizeof line));
    EXPECT_STREQ("Name: after", line);
    EXPECT_EQ(LineRead, readWholeLine(file, line, sizeof line));
    EXPECT_EQ(fits, std::string(line));
    EXPECT_EQ(LineTooLong, readWholeLine(file, line, sizeof line));
    EXPECT_EQ(LineRead, readWholeLine(file, line, sizeof line));
    EXPECT_STREQ("", line);
    EXPECT_EQ(LineRead, readWholeLine(file, line, sizeof line));
    EXPECT_STREQ("last", line);
    EXPECT_EQ(LineEndOfFile, readWholeLine(file, line, sizeof line));
    EXPECT_EQ(LineEndOfFile, readWholeLine(file, line, sizeof line));
    fclose(file);
    EXPECT_EQ(LineEndOfFile, readWholeLine(nullptr, line, sizeof line));
}

} // namespace
