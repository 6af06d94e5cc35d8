// A sandboxed registry, an unpack folder as the current folder, and a Java
// home and a user home beside the package's files.
#ifndef TAVRIX_TESTS_SECURITYFIXTURE_H
#define TAVRIX_TESTS_SECURITYFIXTURE_H

#include "TestSupport.h"

#include "security/Security.h"
#include "util/WinVersion.h"

#include <string>

class SecurityTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        javaHome = folder->file("jre");
        userHome = folder->file("home");
        makeFolders(javaHome);
        makeFolders(userHome);
    }
    void TearDown() override
    {
        WinVersion::getVersionWord = savedVersionWord;
        SandboxTest::TearDown();
    }

    // Trace lines reach "jinstall.log" only when it exists.
    void traceOn() { writeFileText("jinstall.log", ""); }
    int traced(const std::string &text) { return countLinesContaining("jinstall.log", text); }

    // "<J>" and "<U>" stand for the Java home and the user home, "<T>" for
    // the unpack folder.
    std::string expand(std::string text) const
    {
        replace(text, "<J>", javaHome);
        replace(text, "<U>", userHome);
        replace(text, "<T>", folder->path());
        return text;
    }
    static void replace(std::string &text, const std::string &from, const std::string &to)
    {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }

    void setLogonNameNT(const std::string &value, const std::string &name)
    {
        registry->setString(HKEY_LOCAL_MACHINE, WinNtLogonKey, value, name);
    }
    void setLogonName95(const std::string &name)
    {
        registry->setString(HKEY_LOCAL_MACHINE, "Network\\Logon", "username", name);
    }
    void setLocale(const std::string &locale)
    {
        registry->setString(HKEY_CURRENT_USER, "Control Panel\\International", "LocaleName", locale);
    }
    // Windows 98: top bit set, major version 4.
    void pretendWindows95Family() { WinVersion::getVersionWord = windows98Word; }
    void useRealWindowsVersion() { WinVersion::getVersionWord = savedVersionWord; }

    // The Java home's lib\security\java.security with the given text.
    void writeJavaSecurity(const std::string &text)
    {
        makeFolders(javaHome + "\\lib\\security");
        writeFileText(javaHome + "\\lib\\security\\java.security", text);
    }

    static constexpr const char *WinNtLogonKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    std::string javaHome;
    std::string userHome;

private:
    static unsigned long windows98Word() { return 0xC0000A04UL; }
    unsigned long (*savedVersionWord)() = WinVersion::getVersionWord;
};

// A file held open without sharing (or with only the sharing given): under
// Wine, as root, read-only attributes stop nothing, but this does.
class HeldFile {
public:
    HeldFile(const std::string &path, DWORD share)
        : handle(CreateFileA(path.c_str(), GENERIC_READ, share, NULL, OPEN_EXISTING, 0, NULL))
    {
    }
    ~HeldFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    bool held() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

#endif
