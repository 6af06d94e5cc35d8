// Helpers of the JVM discovery tests: the package's test class, the trace
// switched on, and the texts of log lines without their time stamps.
#ifndef TAVRIX_TESTS_JVMTESTSUPPORT_H
#define TAVRIX_TESTS_JVMTESTSUPPORT_H

#include <string>
#include <vector>

// A placeholder "TestJvm.class" in the current folder: the fake JVM plays
// the test class, the bootstrapper only looks for the file.
void writeTestClass();
// An empty "jinstall.log" in the current folder: trace lines reach it.
void enableTrace();
// The texts of the lines of a log or trace file, each without the
// 24-character time stamp and the blank after it.
std::vector<std::string> logLineTexts(const std::string &path);
// Those texts that begin with the prefix, in file order.
std::vector<std::string> logLineTextsStartingWith(const std::string &path, const std::string &prefix);
// Total number of fake JVM runs recorded in the given homes.
size_t totalRuns(const std::vector<std::string> &homes);

#endif
