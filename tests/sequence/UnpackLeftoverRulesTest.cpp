// The names and the marker by which installer.exe knows what killed runs of
// setup programs left in the temporary folder; everything else there is
// never taken.
#include <gtest/gtest.h>

#include "install/UnpackLeftoverRules.h"

TEST(UnpackLeftoverRulesTest, OnlyTheToolkitsOwnNamesAndMarker)
{
    struct Name {
        const char *name;
        bool unpack, stub, outer;
    } names[] = {
        {"tavrix-1234-0", true, false, false},
        {"tavrix-1234-17-99812", true, false, false}, // a later name with the tick count
        {"tavrix-cleanup-3", false, false, false},    // the clean-up program's copy
        {"tavrix-1234", false, false, false},
        {"tavrix-1234-", false, false, false},
        {"tavrix-1234-0-", false, false, false},
        {"tavrix-12a4-0", false, false, false},
        {"Tavrix-1234-0", false, false, false},
        {"tavrix-1234-0.old", false, false, false},
        {"nsb5a13.tmp", false, true, false}, // as the stub names them
        {"nsA1B2.tmp", false, true, false},
        {"ns1.tmp", false, true, false},
        {"NSab.TMP", false, true, false},
        {"ns.tmp", false, false, false},
        {"nsabcdefghi.tmp", false, false, false},
        {"ns-a1.tmp", false, false, false},
        {"ns a1.tmp", false, false, false},
        {"nsA1.tmp.old", false, false, false},
        {"xsA1.tmp", false, false, false},
        {"nst1a2b.tmp.d", false, false, true}, // the setup program's folder for the stub's
        {"NSab.TMP.D", false, false, true},
        {"nsA1.tmp.d.old", false, false, false},
        {"ns.tmp.d", false, false, false},
        {"nsabcdefghi.tmp.d", false, false, false},
        {"tavrix-1234-0.d", false, false, false},
        {".d", false, false, false},
        {"", false, false, false},
    };
    for (const Name &n : names) {
        EXPECT_EQ(n.unpack, isUnpackFolderName(n.name)) << n.name;
        EXPECT_EQ(n.stub, isStubTempFolderName(n.name)) << n.name;
        EXPECT_EQ(n.outer, isStubOuterFolderName(n.name)) << n.name;
    }
    EXPECT_FALSE(isStubOuterFolderName(NULL));
    EXPECT_TRUE(isStubPluginFile("System.dll"));
    EXPECT_TRUE(isStubPluginFile("system.DLL"));
    EXPECT_FALSE(isStubPluginFile("System.dll.bak"));
    EXPECT_FALSE(isStubPluginFile("installer.exe"));
    EXPECT_FALSE(isStubPluginFile(NULL));

    EXPECT_TRUE(isUnpackMarkerText("Tavrix unpack folder 1\r\n"));
    EXPECT_TRUE(isUnpackMarkerText("Tavrix unpack folder 1"));
    EXPECT_FALSE(isUnpackMarkerText("Tavrix unpack folder 12\r\n"));
    EXPECT_FALSE(isUnpackMarkerText("Tavrix unpack folder"));
    EXPECT_FALSE(isUnpackMarkerText(""));
    EXPECT_FALSE(isUnpackMarkerText(NULL));
}
