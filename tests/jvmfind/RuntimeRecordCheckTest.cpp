// The record of a JVM home that this toolkit installed, held against real
// folders: a home whose record does not match is never used; it is removed
// only when the record shows this toolkit made that very folder, otherwise
// passed over and left as it is. A registered home with a cut record is
// never test-run.
#include "util/platform.h"

#include "jvm/find/JvmOk.h"
#include "jvm/find/JvmWin.h"
#include "jvm/find/RuntimeRecordCheck.h"
#include "report/Trace.h"

#include "FakeJvm.h"
#include "JvmTestSupport.h"
#include "TestSupport.h"

namespace {

enum RecordKind { NoRecord, WholeRecord, CutRecord, CopiedRecord, ForeignRecord, DamagedRecord, UnpackingRecord };

class RuntimeRecordCheckTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeTestClass();
        enableTrace();
        memset(command, 0, sizeof command);
        snprintf(command, sizeof command, "java.exe");
        memset(path, 0, sizeof path);
    }
    // A fake Java home 17.0.9 with the record of its kind.
    std::string home(const std::string &name, RecordKind kind)
    {
        std::string folderPath = folder->file(name);
        FakeJvm::createHome(folderPath, {"java.exe", "javaw.exe"}, {{"version", "17.0.9"}});
        writeFileText(folderPath + "\\release", "JAVA_VERSION=\"17.0.9\"\n");
        if (kind == NoRecord)
            return folderPath;
        if (kind == DamagedRecord) {
            writeFileText(folderPath + "\\" + RuntimeRecordFilename, "Tavrix runtime record 1\r\nstate=wh");
            return folderPath;
        }
        RuntimeRecord record;
        memset(&record, 0, sizeof record);
        record.madeHere = kind != ForeignRecord;
        record.unpacking = kind == UnpackingRecord;
        EXPECT_TRUE(runtimeFolderCounts(folderPath.c_str(), &record.files, &record.bytes));
        EXPECT_TRUE(folderIdentityText(folderPath.c_str(), record.identity, sizeof record.identity));
        if (kind == CopiedRecord) // the record of another folder, copied here
            snprintf(record.identity, sizeof record.identity, "00000000-0000000000000001");
        EXPECT_TRUE(writeRuntimeRecord(folderPath.c_str(), &record, 0));
        if (kind == CutRecord || kind == CopiedRecord || kind == ForeignRecord)
            DeleteFileA((folderPath + "\\release").c_str()); // the file an interrupted copy never wrote
        return folderPath;
    }

    char command[JvmCommandNameSize];
    char path[JvmExecutablePathSize];
};

TEST_F(RuntimeRecordCheckTest, ACutHomeIsNeverUsedAndGoesOnlyWhenTheToolkitMadeIt)
{
    struct Case {
        const char *name;
        RecordKind kind;
        bool allowed, kept;
    } cases[] = {
        {"no record", NoRecord, true, true},
        {"a whole record", WholeRecord, true, true},
        {"cut, made here", CutRecord, false, false},
        {"cut, a record copied from another folder", CopiedRecord, false, true},
        {"cut, not made by this toolkit", ForeignRecord, false, true},
        {"a damaged record", DamagedRecord, false, true},
        {"an unpack that never finished", UnpackingRecord, false, false},
    };
    int index = 0;
    for (const Case &c : cases) {
        std::string folderPath = home("home" + std::to_string(index++), c.kind);
        Trace trace;
        EXPECT_EQ(c.allowed, runtimeRecordAllowsUse(&trace, folderPath.c_str()) != 0) << c.name;
        EXPECT_EQ(c.kept, isFolder(folderPath)) << c.name;
        if (!c.allowed && c.kept)
            EXPECT_TRUE(fileExists(folderPath + "\\bin\\java.exe")) << c.name << ": nothing of it removed";
    }
    // a file the JVM added to its home later does not make it cut
    std::string grown = home("grown", WholeRecord);
    writeFileText(grown + "\\hs_err.log", "a log the JVM wrote");
    Trace trace;
    EXPECT_TRUE(runtimeRecordAllowsUse(&trace, grown.c_str()));
    EXPECT_TRUE(fileExists(grown + "\\bin\\java.exe"));
}

TEST_F(RuntimeRecordCheckTest, ARegisteredHomeWithACutRecordIsNeverTestRun)
{
    std::string cut = home("cut", ForeignRecord);
    std::string whole = home("whole", WholeRecord);
    RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\17.0.9");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\17.0.9", "JavaHome",
                               cut);
    RegistrySandbox::createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\17.0.8");
    RegistrySandbox::setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\JavaSoft\\Java Runtime Environment\\17.0.8", "JavaHome",
                               whole);
    JvmWin jvmWin;
    JvmRequest request = jvmSearchRequest(jvmVersionBounds("", "11", ""), "JRE", command, nullptr);
    EXPECT_TRUE(jvmWin.searchWindowsForJvm(&request, path));
    EXPECT_EQ(whole + "\\bin\\java.exe", std::string(path));
    EXPECT_TRUE(FakeJvm::runs(cut).empty()) << "the cut home ran";
    EXPECT_EQ(1u, FakeJvm::runs(whole).size());
    EXPECT_TRUE(isFolder(cut + "\\bin")) << "a home this toolkit did not make is left as it is";
    EXPECT_EQ(1, countLinesContaining("jinstall.log", "JVM folder passed over, fewer files or bytes than its record"));
}

} // namespace
