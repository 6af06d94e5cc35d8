#include "TestSupport.h"

#include "util/DllSearch.h"

// Run in a program of its own: the restriction lasts for the whole process.
namespace {

class DllSearchTest : public SandboxTest {};

std::string modulePath(HMODULE module)
{
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    return std::string(path, length);
}

TEST_F(DllSearchTest, PlantedDllIsTakenFromTheCurrentFolderOnlyUntilTheSearchIsRestricted)
{
    const char *name = "tavrixplanted.dll";
    ASSERT_TRUE(CopyFileA((programFolder() + "\\planteddll.dll").c_str(), name, FALSE));

    // without the restriction the loader takes it from the current folder:
    // this is what the test guards against, and shows the test can fail
    HMODULE planted = LoadLibraryA(name);
    ASSERT_NE(nullptr, planted);
    EXPECT_TRUE(fileExists(folder->file(std::string(name) + ".loaded")));
    FreeLibrary(planted);
    remove((std::string(name) + ".loaded").c_str());

    EXPECT_TRUE(restrictDllSearch()) << "this loader has SetDefaultDllDirectories";
    EXPECT_EQ(nullptr, LoadLibraryA(name));
    EXPECT_FALSE(fileExists(folder->file(std::string(name) + ".loaded")));

    // system DLLs still load, from the system folder
    HMODULE shell = LoadLibraryA("shfolder.dll");
    ASSERT_NE(nullptr, shell);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    EXPECT_EQ(0, _strnicmp(system, modulePath(shell).c_str(), strlen(system))) << modulePath(shell);
}

} // namespace
