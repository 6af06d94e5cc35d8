// The text rules of the security templates: home, folders and file name,
// path parts, the logon name as a folder name.
// Free of Windows: runs in the test build and natively under the sanitizers.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "security/SecurityTemplate.h"

namespace {

// Checks the text functions of the security templates with strings alone, so a failure points at
// the rule and not at a folder or a registry entry. A table drives resolveTemplate: each row holds
// a template and the form, base, directory and file name it must give. The remaining tests call
// the small helpers directly, with buffers sized so that one more character no longer fits.
struct ResolveCase {
    std::string pathTemplate;
    TemplateForm form;
    TemplateBase base;
    std::string directory;
    std::string filename;
};

std::string repeated(char c, size_t count) { return std::string(count, c); }

TEST(TemplateRules, ResolveReadsHomeFoldersAndFileName)
{
    // The last slash parts the file name from the directory, and just that one is dropped:
    // "//lib//security///java.policy" keeps two of its three slashes and gives
    // "//lib//security//". The long rows sit on both sides of the limit, 5,000 characters accepted
    // and 5,001 refused. A refused row still reports which home was recognised, but leaves both
    // texts empty.
    const ResolveCase cases[] = {
        {"${java.home}/lib/security/java.policy", TemplateWithDirectory, TemplateJavaHome, "/lib/security",
         "java.policy"},
        {"${user.home}/.java.policy", TemplateWithDirectory, TemplateUserHome, "", ".java.policy"},
        {"${user.home}/identitydb.obj", TemplateWithDirectory, TemplateUserHome, "", "identitydb.obj"},
        // text before the prefix is ignored
        {"file:${user.home}/keys/k.obj", TemplateWithDirectory, TemplateUserHome, "/keys", "k.obj"},
        // the Java home is looked for first
        {"${user.home}/${java.home}/x", TemplateWithDirectory, TemplateJavaHome, "", "x"},
        {"${java.home}//lib//security///java.policy", TemplateWithDirectory, TemplateJavaHome,
         "//lib//security//", "java.policy"},
        // a trailing slash leaves no file name
        {"${java.home}/lib/", TemplateWithDirectory, TemplateJavaHome, "/lib", ""},
        // only a prefix, or a prefix and a name without a slash
        {"${java.home}", TemplateFileOnly, TemplateJavaHome, "", ""},
        {"${user.home}", TemplateFileOnly, TemplateUserHome, "", ""},
        {"${user.home}.java.policy", TemplateFileOnly, TemplateUserHome, "", ".java.policy"},
        {"${java.home}java.policy", TemplateFileOnly, TemplateJavaHome, "", "java.policy"},
        // neither home: installed nowhere; with a slash the name is still told
        {"lib/security/java.policy", TemplateUnresolved, TemplateNoBase, "", "java.policy"},
        {"C:/Windows/java.policy", TemplateUnresolved, TemplateNoBase, "", "java.policy"},
        {"java.policy", TemplateUnresolved, TemplateNoBase, "", ""},
        {"", TemplateUnresolved, TemplateNoBase, "", ""},
        // the prefixes are exact
        {"${USER.HOME}/x.obj", TemplateUnresolved, TemplateNoBase, "", "x.obj"},
        {"${java.home/x.obj", TemplateUnresolved, TemplateNoBase, "", "x.obj"},
        // parts too long are refused, never cut
        {"${user.home}/" + repeated('f', 5000), TemplateWithDirectory, TemplateUserHome, "",
         repeated('f', 5000)},
        {"${user.home}/" + repeated('f', 5001), TemplateUnresolved, TemplateUserHome, "", ""},
        {"${user.home}" + repeated('f', 6000), TemplateUnresolved, TemplateUserHome, "", ""},
        {"${java.home}" + repeated('d', 5001) + "/f", TemplateUnresolved, TemplateJavaHome, "", ""},
        {"${java.home}" + repeated('d', 5000) + "/f", TemplateWithDirectory, TemplateJavaHome,
         repeated('d', 5000), "f"},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.pathTemplate.substr(0, 60));
        // Starting from "junk" shows that both buffers are written in every outcome; an early
        // return that left them alone would fail the rows that expect empty text.
        char directory[SecurityPathCapacity] = "junk";
        char filename[SecurityPathCapacity] = "junk";
        TemplateBase base;
        // The base has no starting value, so the comparison below relies on it being set even when
        // the template is unresolved.
        EXPECT_EQ(c.form, resolveTemplate(c.pathTemplate.c_str(), &base, directory, sizeof directory, filename,
                                          sizeof filename));
        EXPECT_EQ(c.base, base);
        EXPECT_EQ(c.directory, directory);
        EXPECT_EQ(c.filename, filename);
    }
}

TEST(TemplateRules, UserHomeFileTemplate)
{
    EXPECT_TRUE(isUserHomeFileTemplate("${user.home}/identitydb.obj"));
    // Case is ignored here, while resolveTemplate above refuses "${USER.HOME}". The two functions
    // must not be merged without keeping that difference.
    EXPECT_TRUE(isUserHomeFileTemplate("${USER.Home}/identitydb.obj"));
    EXPECT_TRUE(isUserHomeFileTemplate("${user.home}/"));
    EXPECT_FALSE(isUserHomeFileTemplate("${user.home}/keys/identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate("x${user.home}/identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate("${user.home}identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate("${java.home}/identitydb.obj"));
    EXPECT_FALSE(isUserHomeFileTemplate(""));
}

TEST(TemplateRules, PathPartsSkipEmptyOnesAndNeverOverrun)
{
    std::vector<std::string> parts;
    const char *cursor = "//lib///security/x//";
    size_t length;
    const char *part;
    // A part is a pointer into the original text and is not terminated, so its length must go with
    // it. The cursor moves past the part by that length; without this the loop would find the same
    // part again.
    while ((part = nextPathPart(cursor, &length)) != NULL) {
        parts.push_back(std::string(part, length));
        cursor = part + length;
    }
    EXPECT_EQ((std::vector<std::string>{"lib", "security", "x"}), parts);
    EXPECT_EQ(NULL, nextPathPart("///", &length));

    // "ab", a backslash and "cdef" make seven characters, which with the terminator fill the eight
    // bytes exactly. One more part must be refused and leave the text as it was.
    char path[8] = "";
    EXPECT_TRUE(appendPathPart(path, sizeof path, "ab", 2));
    EXPECT_TRUE(appendPathPart(path, sizeof path, "cdef", 4));
    EXPECT_STREQ("ab\\cdef", path);
    EXPECT_FALSE(appendPathPart(path, sizeof path, "g", 1));
    EXPECT_STREQ("ab\\cdef", path);

    // "C:\ab" needs five characters and a terminator, just the six bytes given. With "abc" the
    // join fails and empties the buffer, unlike appendPathPart, which keeps what it had.
    char joined[6];
    EXPECT_TRUE(joinSecurityPath(joined, sizeof joined, "C:", "ab"));
    EXPECT_STREQ("C:\\ab", joined);
    EXPECT_FALSE(joinSecurityPath(joined, sizeof joined, "C:", "abc"));
    EXPECT_STREQ("", joined);
}

TEST(TemplateRules, LogonNameMustBeOneFolderName)
{
    EXPECT_TRUE(isSingleFolderName("alice"));
    EXPECT_TRUE(isSingleFolderName("J. Doe"));
    EXPECT_TRUE(isSingleFolderName("..alice"));
    // A name is refused when it is empty, is exactly one or two dots, or holds a slash, backslash
    // or colon. Leading dots alone do no harm, as "..alice" shows.
    const char *refused[] = {"", ".", "..", "a/b", "..\\..", "DOMAIN\\alice", "C:x"};
    for (const char *name : refused)
        EXPECT_FALSE(isSingleFolderName(name)) << name;
}

} // namespace
