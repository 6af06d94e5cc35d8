// The runtime's release file as tavrix-pack reads it (JAVA_VERSION,
// IMPLEMENTOR, OS_ARCH) and the package's copy of the control file that
// gets the runtime's version when the author's names none. Tables; runs
// natively.
#include <string>

#include <gtest/gtest.h>

#include "pack/RuntimeRelease.h"

namespace {

// A key counts only when it starts its line and "=" follows it directly, so a leading blank, a tab
// or a longer name such as IMPLEMENTOR_VERSION gives nothing. Quotes around a value and a CR
// before the LF are dropped, and the order of the keys does not matter.
TEST(RuntimeRelease, KeysOfTheReleaseFile)
{
    struct Case {
        const char *name;
        std::string text;
        // False also for a JAVA_VERSION with an empty value. The other fields are filled all the
        // same: the OS_ARCH_X row expects false together with "aarch64".
        bool found; // a JAVA_VERSION
        const char *version, *implementor, *arch;
    } cases[] = {
        {"jlink's file", "IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"17.0.9\"\nOS_ARCH=\"x86_64\"\n", true,
         "17.0.9", "Eclipse Adoptium", "x86_64"},
        {"CR LF line ends", "OS_ARCH=\"x86\"\r\nJAVA_VERSION=\"21.0.2\"\r\nIMPLEMENTOR=\"Oracle Corporation\"\r\n",
         true, "21.0.2", "Oracle Corporation", "x86"},
        {"values without quotes", "JAVA_VERSION=11.0.2\nOS_ARCH=amd64\n", true, "11.0.2", "", "amd64"},
        {"missing keys", "MODULES=\"java.base\"\n", false, "", "", ""},
        {"only the version", "JAVA_VERSION=\"9\"", true, "9", "", ""},
        {"IMPLEMENTOR_VERSION is another key", "IMPLEMENTOR_VERSION=\"Temurin-17\"\nJAVA_VERSION=\"17\"\n", true, "17",
         "", ""},
        {"OS_ARCH_x is another key, then the real one", "OS_ARCH_X=\"a\"\nOS_ARCH=\"aarch64\"\n", false, "", "",
         "aarch64"},
        {"a key not at the line's start", " JAVA_VERSION=\"17\"\n\tOS_ARCH=\"x86_64\"\n", false, "", "", ""},
        {"empty values", "JAVA_VERSION=\"\"\nIMPLEMENTOR=\n", false, "", "", ""},
        {"empty file", "", false, "", "", ""},
    };
    for (const Case &c : cases) {
        RuntimeRelease release;
        // Leaves no terminator in any field, so the "" expected for a missing key holds only if
        // the reader itself ends every field, also when it returns false.
        memset(&release, 'x', sizeof release);
        EXPECT_EQ(c.found, readRuntimeRelease(c.text.data(), c.text.size(), &release)) << c.name;
        EXPECT_STREQ(c.version, release.javaVersion) << c.name;
        EXPECT_STREQ(c.implementor, release.implementor) << c.name;
        EXPECT_STREQ(c.arch, release.osArch) << c.name;
    }
    // a value longer than its field is cut to it, never beyond
    std::string text = "OS_ARCH=\"" + std::string(200, 'a') + "\"\n";
    RuntimeRelease release;
    // The result is not checked: this text has no JAVA_VERSION, and only the cut matters here.
    readRuntimeRelease(text.data(), text.size(), &release);
    // One byte of the field is kept for the terminator. The 200 characters above must stay more
    // than the field can hold, or nothing would be cut and this would fail.
    EXPECT_EQ(std::string(sizeof release.osArch - 1, 'a'), release.osArch);
}

// One jvmVersion line with a value, wherever it stands, leaves the whole text as it is, even an
// empty jvmVersion line before it. Otherwise the empty ones are dropped and a new line goes at the
// end, or before a Ctrl-Z.
TEST(RuntimeRelease, ThePackagesCopyOfTheControlFile)
{
    struct Case {
        const char *name;
        std::string control;
        const char *version;
        bool changed;
        // The added line takes the line ending the text already uses, LF for an empty file. A last
        // line without an ending gets one first, so "r.exe" does not run into "jvmVersion=17.0.9".
        std::string copy;
    } cases[] = {
        {"no jvmVersion, CR LF", "jvmMinVersion=11\r\njvmSelfExtractor=r.exe\r\n", "17.0.9", true,
         "jvmMinVersion=11\r\njvmSelfExtractor=r.exe\r\njvmVersion=17.0.9\r\n"},
        {"no jvmVersion, LF, no last line end", "jvmMinVersion=11\njvmSelfExtractor=r.exe", "17.0.9", true,
         "jvmMinVersion=11\njvmSelfExtractor=r.exe\njvmVersion=17.0.9\n"},
        {"empty file", "", "17.0.9", true, "jvmVersion=17.0.9\n"},
        {"jvmVersionRule is not jvmVersion", "jvmVersionRule=numeric\r\njvmMinVersion=11\r\n", "17.0.9", true,
         "jvmVersionRule=numeric\r\njvmMinVersion=11\r\njvmVersion=17.0.9\r\n"},
        {"an empty jvmVersion line goes", "jvmVersion=\r\njvmMinVersion=11\r\n", "21.0.2", true,
         "jvmMinVersion=11\r\njvmVersion=21.0.2\r\n"},
        {"the key alone goes too", "jvmVersion\r\njvmMinVersion=11\r\n", "21.0.2", true,
         "jvmMinVersion=11\r\njvmVersion=21.0.2\r\n"},
        {"before a Ctrl-Z, which ends the reading", "jvmMinVersion=11\r\n\x1a" "junk", "17.0.9", true,
         "jvmMinVersion=11\r\njvmVersion=17.0.9\r\n\x1a" "junk"},
        {"a named version stays", "jvmVersion=17.0.2\r\njvmMinVersion=11\r\n", "17.0.9", false,
         "jvmVersion=17.0.2\r\njvmMinVersion=11\r\n"},
        {"named after an empty line: unchanged", "jvmVersion=\r\njvmVersion=17\r\n", "17.0.9", false,
         "jvmVersion=\r\njvmVersion=17\r\n"},
        {"no version from the runtime", "jvmMinVersion=11\r\n", "", false, "jvmMinVersion=11\r\n"},
    };
    for (const Case &c : cases) {
        std::string copy;
        EXPECT_EQ(c.changed, controlWithJvmVersion(c.control, c.version, &copy)) << c.name;
        // The copy starts empty, so the unchanged rows also prove that the full text is handed
        // back when the result is false.
        EXPECT_EQ(c.copy, copy) << c.name;
    }
}

} // namespace
