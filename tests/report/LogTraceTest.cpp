/*
 * Checks Trace through the files it leaves behind: the tests call its log, trace and error methods
 * with relative file names, then look at what is on disk. The log and trace methods differ in one
 * rule: logMessage creates a missing file, whereas traceMessage writes only into one that exists.
 * Stamps change with the clock, so expectStampedLine checks the shape of the stamp and compares
 * only the text after it exactly.
 */
#include "TestSupport.h"

#include "report/Trace.h"

namespace {

class LogTraceTest : public SandboxTest {};

// "Tue Dec 15 04:43:18 2026 text": a 24-character stamp, one blank, the text.
void expectStampedLine(const std::string &line, const std::string &text)
{
    // Guards the fixed positions below. An empty text gives exactly 25 characters, for which
    // substr(25) is still valid and yields an empty string.
    ASSERT_GE(line.size(), 25u) << line;
    EXPECT_EQ(' ', line[24]) << line;
    // "Tue Dec 15 04" fills positions 0 to 12, so the first colon of the time is at 13.
    EXPECT_EQ(':', line[13]) << line;
    EXPECT_EQ(text, line.substr(25));
}

TEST_F(LogTraceTest, EveryFormWritesOneStampedLine)
{
    Trace trace;
    trace.logMessage("errors.log", "plain");
    trace.logMessage("errors.log", "count", -42);
    // The cast selects the Flag form, where any nonzero value is written as "true"; a plain 7
    // would be an int and come out as a number, like -42 above.
    trace.logMessage("errors.log", "flag", (Flag)7);
    trace.logMessage("errors.log", "flag", (Flag)0);
    trace.logMessage("errors.log", "two", "texts");
    trace.logMessage("errors.log", "");
    trace.logMessage("errors.log", "bool", true);

    std::string raw = readFileText("errors.log");
    EXPECT_NE(std::string::npos, raw.find("plain\r\n")) << "text mode stores CR LF";
    std::vector<std::string> lines = splitLines(raw);
    ASSERT_EQ(7u, lines.size());
    expectStampedLine(lines[0], "plain");
    expectStampedLine(lines[1], "count: -42");
    expectStampedLine(lines[2], "flag: true");
    expectStampedLine(lines[3], "flag: false");
    expectStampedLine(lines[4], "two texts");
    expectStampedLine(lines[5], "");
    expectStampedLine(lines[6], "bool: true");
}

TEST_F(LogTraceTest, TraceWritesOnlyIntoAnExistingFile)
{
    Trace trace;
    trace.traceMessage("jinstall.log", "lost");
    trace.traceMessage("jinstall.log", "lost", 1);
    trace.traceMessage("jinstall.log", "lost", "too");
    EXPECT_FALSE(fileExists("jinstall.log"));

    writeFileText("jinstall.log", "");
    trace.traceMessage("jinstall.log", "kept", (Flag)0);
    trace.logAndTraceMessage("errors.log", "jinstall.log", "both", "ways");
    trace.logAndTraceMessage("errors.log", "missing.log", "log only");
    // The two lines are "kept" and "both ways"; the three "lost" calls left nothing to be written
    // later.
    EXPECT_EQ(2u, splitLines(readFileText("jinstall.log")).size());
    EXPECT_EQ(1, countLinesContaining("jinstall.log", " kept: false"));
    EXPECT_EQ(1, countLinesContaining("errors.log", " both ways"));
    EXPECT_EQ(1, countLinesContaining("errors.log", " log only"));
    EXPECT_FALSE(fileExists("missing.log"));
}

TEST_F(LogTraceTest, TextWithNewlinesAndVeryLongTextAreWrittenWhole)
{
    Trace trace;
    std::string longText(200000, 'x');
    trace.logMessage("errors.log", "first\nsecond");
    trace.logMessage("errors.log", longText.c_str(), "tail");
    std::vector<std::string> lines = splitLines(readFileText("errors.log"));
    // A newline inside a text is not escaped, so the first message takes two lines, and only the
    // first of them carries a stamp.
    ASSERT_EQ(3u, lines.size());
    expectStampedLine(lines[0], "first");
    EXPECT_EQ("second", lines[1]);
    expectStampedLine(lines[2], longText + " tail");
}

TEST_F(LogTraceTest, UnwritableFileLosesTheLineQuietly)
{
    // Read-only attributes do not stop root under Wine; a file held open
    // without sharing does.
    writeFileText("errors.log", "before\n");
    HANDLE lock = CreateFileA("errors.log", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    Trace trace;
    trace.logMessage("errors.log", "dropped");
    trace.logMessage("no-such-folder\\errors.log", "dropped");
    // Must come before the read below, since share mode 0 would refuse that open as well.
    CloseHandle(lock);
    EXPECT_EQ("before\n", readFileText("errors.log"));
    EXPECT_FALSE(isFolder("no-such-folder"));
}

TEST_F(LogTraceTest, QuietErrorShowsNothingAndKeepsTheShowFile)
{
    writeFileText("__qivshow.sem", "ok\n");
    Trace trace;
    trace.setQuietMode(1);
    trace.showError("Unable to install application.", "details");
    // With quiet mode on, showError must leave this file in place.
    EXPECT_TRUE(fileExists("__qivshow.sem"));
}

} // namespace
