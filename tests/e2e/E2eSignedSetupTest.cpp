// A signed, named setup program as Windows sees it: its version block and
// icon read back through the Windows calls, its signatures checked by
// osslsigncode against the test root and by Wine's own WinVerifyTrust with
// that root among the machine's trusted roots, and a signed setup program
// running a quiet install. Keys and certificates are made at test time
// (tests/pack/make-test-signer); none is kept anywhere.
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>

#include "E2eFixture.h"
#include "LinuxCommand.h"
#include "SetupRuns.h"

namespace {

std::string distFolder()
{
    std::string dist = unixPathOf(programFolder()); // .../dist/x64
    return dist.substr(0, dist.find_last_of('/'));
}

std::string sourceFolder()
{
    std::string dist = distFolder();
    return dist.substr(0, dist.find_last_of('/'));
}

// EnumResourceNamesW's callback: adds each name ("#<number>" for a number) to
// the std::vector<std::wstring> in param. A named CALLBACK function, not a
// lambda: in the 32-bit build a lambda converts only to a cdecl pointer.
BOOL CALLBACK collectResourceName(HMODULE, LPCWSTR, LPWSTR id, LONG_PTR param)
{
    ((std::vector<std::wstring> *)param)
        ->push_back(IS_INTRESOURCE(id) ? L"#" + std::to_wstring((ULONG_PTR)id) : std::wstring(id));
    return TRUE;
}

std::wstring wide(const std::string &utf8)
{
    std::wstring text(utf8.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), &text[0], (int)text.size());
    text.resize(length > 0 ? length : 0);
    return text;
}

// An icon file of one 16 x 16 image in 32-bit colour whose pixels follow
// the seed, so that no other icon has the same image.
std::string makeIcon(unsigned seed, std::string *image)
{
    std::string bitmap(40, '\0');
    auto put32 = [](std::string &bytes, size_t at, unsigned value) {
        for (int i = 0; i < 4; i++)
            bytes[at + i] = (char)(value >> (8 * i));
    };
    put32(bitmap, 0, 40);     // BITMAPINFOHEADER
    put32(bitmap, 4, 16);     // width
    put32(bitmap, 8, 32);     // height: colour and mask
    bitmap[12] = 1;           // planes
    bitmap[14] = 32;          // bits per pixel
    for (unsigned i = 0; i < 16 * 16; i++) {
        seed = seed * 1103515245 + 12345;
        std::string pixel(4, '\0');
        put32(pixel, 0, (seed >> 8) | 0xFF000000u);
        bitmap += pixel;
    }
    bitmap += std::string(16 * 4, '\0'); // the mask: every pixel shows
    *image = bitmap;
    std::string icon = {0, 0, 1, 0, 1, 0};
    std::string entry(16, '\0');
    entry[0] = 16;
    entry[1] = 16;
    entry[4] = 1;  // planes
    entry[6] = 32; // bits per pixel
    put32(entry, 8, (unsigned)bitmap.size());
    put32(entry, 12, 6 + 16);
    return icon + entry + bitmap;
}

// One value of the version block's string table, "" when there is none.
std::wstring versionString(const std::vector<char> &block, const wchar_t *key)
{
    struct Translation {
        WORD language, codePage;
    } *translations = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", (void **)&translations, &size) || size < 4)
        return L"";
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage, key);
    wchar_t *value = nullptr;
    if (!VerQueryValueW(block.data(), path, (void **)&value, &size) || !value)
        return L"";
    return value;
}

// WinVerifyTrust with the usual Authenticode policy, no window, no
// revocation look-up.
LONG verifyTrust(const std::string &file)
{
    std::wstring path = wide(file);
    WINTRUST_FILE_INFO info = {};
    info.cbStruct = sizeof info;
    info.pcwszFilePath = path.c_str();
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    LONG result = WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &data);
    return result;
}

// The test root among the machine's trusted roots while it lives.
class TrustedTestRoot {
public:
    explicit TrustedTestRoot(const std::string &pem)
    {
        DWORD size = 0;
        if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, NULL, &size, NULL, NULL))
            return;
        std::vector<BYTE> der(size);
        CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, NULL, NULL);
        store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
        if (store)
            CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                             CERT_STORE_ADD_REPLACE_EXISTING, &added);
    }
    ~TrustedTestRoot()
    {
        if (added)
            CertDeleteCertificateFromStore(added); // also frees it
        if (store)
            CertCloseStore(store, 0);
    }
    bool ok() const { return added != NULL; }

private:
    HCERTSTORE store = NULL;
    PCCERT_CONTEXT added = NULL;
};

// Starts the setup program with TEMP and TMP pointing at temp (and more
// environment) and waits for it; returns its exit code, or -1.
long runQuietly(const std::string &setup, const std::string &arguments,
                const std::vector<std::pair<std::string, std::string>> &environment, DWORD timeoutMs)
{
    QuietRun run = runToEnd(setup, arguments, environment, "", timeoutMs);
    return run.started && run.ended ? (long)run.exitCode : -1;
}

class E2eSignedSetupTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        base = scratchFolder("signed");
        package = base + "\\demo";
        downloads = base + "\\My Downloads";
        temp = base + "\\Temp";
        programs = base + "\\programs";
        kit = base + "\\kit";
        for (const std::string &folder : {package, downloads, temp, programs})
            makeFolders(folder);
        std::string output;
        ASSERT_EQ(0, runLinuxCommand({sourceFolder() + "/tests/pack/make-test-signer", unixPathOf(kit)}, &output))
            << output;
    }

    // tavrix-pack with the arguments given, the package folder last; the
    // token's settings in its environment
    int pack(const std::vector<std::string> &arguments, std::string *output)
    {
        std::vector<std::string> argv = {"/usr/bin/env", "SOFTHSM2_CONF=" + unixPathOf(kit + "\\softhsm2.conf"),
                                         packProgram()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        argv.push_back(unixPathOf(package));
        return runLinuxCommand(argv, output);
    }
    std::string unixKit(const char *name) { return unixPathOf(kit + "\\" + name); }

    // osslsigncode verify against the test root only
    int verify(const std::string &file, std::string *output)
    {
        return runLinuxCommand({"osslsigncode", "verify", "-CAfile", unixKit("ca.pem"), "-in", unixPathOf(file)},
                               output);
    }

    std::string base, package, downloads, temp, programs, kit;
};

TEST_F(E2eSignedSetupTest, NameVersionPublisherIconAndSignaturesAsWindowsReadsThem)
{
    ASSERT_TRUE(CopyFileA((programFolder() + "\\unpackprobe.exe").c_str(), (programs + "\\installer.exe").c_str(),
                          FALSE));
    ASSERT_TRUE(CopyFileA((programFolder() + "\\fakecleanup.exe").c_str(), (programs + "\\cleanup.exe").c_str(),
                          FALSE));
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\nloaderJavaCommand=tavrix.demo.Wizard\r\n");
    writeFileText(package + "\\install.jar", "jar");
    std::string image;
    writeFileText(base + "\\app.ico", makeIcon(4711, &image));
    const std::string name = "M\xC3\xBF \"App\" $1 ${NSISDIR} 'q'"; // Mÿ
    std::string setup = downloads + "\\demo-setup.exe";
    std::string output;
    // packed for the probe's own machine (32-bit in the x86 lane's 32-bit test build)
    std::string arch = machineOf(programs + "\\installer.exe");
    ASSERT_EQ(0, pack({"--arch", arch, "--programs", unixPathOf(programs), "--out", unixPathOf(setup),
                       "--sign-pkcs12", unixKit("signer.p12"), "--sign-password-file", unixKit("password.txt"),
                       "--name", name, "--version", "2.5.1", "--publisher", "Acme Ltd", "--copyright",
                       "\xC2\xA9 2026 Acme Ltd", "--icon", unixPathOf(base + "\\app.ico")},
                      &output))
        << output;

    // the version block, through the calls Explorer and the administrator
    // prompt use
    std::wstring path = wide(setup);
    DWORD handle = 0, size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    struct Key {
        const wchar_t *key;
        std::wstring value;
    } keys[] = {{L"ProductName", wide(name)},
                {L"FileDescription", wide(name)},
                {L"CompanyName", L"Acme Ltd"},
                {L"ProductVersion", L"2.5.1"},
                {L"FileVersion", L"2.5.1"},
                {L"LegalCopyright", L"\u00A9 2026 Acme Ltd"}};
    for (const Key &key : keys)
        EXPECT_EQ(key.value, versionString(block, key.key)) << key.key;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", (void **)&fixed, &fixedSize));
    EXPECT_EQ(MAKELONG(5, 2), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(0, 1), fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(5, 2), fixed->dwProductVersionMS);

    // the icon: one group of one 16 x 16 image, the very pixels of app.ico
    HMODULE module = LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module != NULL);
    std::vector<std::wstring> groups;
    EnumResourceNamesW(module, (LPCWSTR)RT_GROUP_ICON, collectResourceName, (LONG_PTR)&groups);
    ASSERT_EQ(1u, groups.size());
    HRSRC groupResource = FindResourceW(module, groups[0][0] == L'#' ? MAKEINTRESOURCEW(_wtoi(groups[0].c_str() + 1))
                                                                     : groups[0].c_str(),
                                        (LPCWSTR)RT_GROUP_ICON);
    ASSERT_TRUE(groupResource != NULL);
    const BYTE *group = (const BYTE *)LockResource(LoadResource(module, groupResource));
    ASSERT_EQ(1, *(const WORD *)(group + 4)); // one image
    EXPECT_EQ(16, group[6]);
    EXPECT_EQ(image.size(), *(const DWORD *)(group + 6 + 8));
    WORD iconId = *(const WORD *)(group + 6 + 12);
    HRSRC iconResource = FindResourceW(module, MAKEINTRESOURCEW(iconId), (LPCWSTR)RT_ICON);
    ASSERT_TRUE(iconResource != NULL);
    std::string shown((const char *)LockResource(LoadResource(module, iconResource)),
                      SizeofResource(module, iconResource));
    EXPECT_TRUE(shown == image) << "the icon's image is not app.ico's: " << shown.size() << " bytes against "
                                << image.size();
    FreeLibrary(module);

    // osslsigncode: the setup program holds against the test root, a copy
    // with one byte changed does not
    EXPECT_EQ(0, verify(setup, &output)) << output;
    std::string bytes = readFileText(setup);
    std::string damaged = bytes;
    damaged[bytes.size() / 2] ^= 0x20;
    writeFileText(base + "\\damaged-setup.exe", damaged);
    EXPECT_NE(0, verify(base + "\\damaged-setup.exe", &output)) << output;

    // it runs: a quiet run unpacks, the programs inside are signed too
    std::string record = base + "\\probe.txt";
    long code = runQuietly(setup, "-q details",
                           {{"TEMP", temp}, {"TMP", temp}, {"TAVRIX_UNPACK_PROBE", record},
                            {"TAVRIX_UNPACK_PROBE_EXIT", "0"}},
                           60000);
    EXPECT_EQ(0, code);
    std::string cwd;
    for (const std::string &line : splitLines(readFileText(record)))
        if (line.compare(0, 4, "cwd=") == 0)
            cwd = line.substr(4);
    ASSERT_FALSE(cwd.empty()) << readFileText(record);
    for (const char *program : {"installer.exe", "cleanup.exe"})
        EXPECT_EQ(0, verify(cwd + "\\" + program, &output)) << program << ": " << output;
    // the damaged copy does not get that far: the setup program's own check
    // stops it with its exit code 2
    EXPECT_EQ(2, runQuietly(base + "\\damaged-setup.exe", "-q details",
                            {{"TEMP", temp}, {"TMP", temp}, {"TAVRIX_UNPACK_PROBE", record + ".2"}}, 60000));
    EXPECT_FALSE(fileExists(record + ".2"));

    // Wine's WinVerifyTrust (docs/development.md, "How far Wine checks a
    // signature"): it finds a missing signature, a changed byte of the
    // program (the image hash) and a broken signature value, but it takes
    // a chain to a root nobody trusts as readily as one to a trusted root
    std::string unsignedCopy = base + "\\unsigned.exe";
    ASSERT_TRUE(CopyFileA((programs + "\\installer.exe").c_str(), unsignedCopy.c_str(), FALSE));
    std::string brokenSignature = bytes;
    size_t value = brokenSignature.rfind(std::string("\x04\x82\x01\x00", 4)); // the 2048-bit RSA signature value
    ASSERT_NE(std::string::npos, value);
    ASSERT_GT(value, bytes.size() - 4000) << "inside the certificate table at the end";
    brokenSignature[value + 4 + 100] ^= 0x01;
    writeFileText(base + "\\broken-signature.exe", brokenSignature);
    struct Check {
        const char *name;
        std::string file;
        LONG expected;
    } checks[] = {
        {"unsigned program", unsignedCopy, (LONG)TRUST_E_NOSIGNATURE},
        {"one byte of the program changed", base + "\\damaged-setup.exe", (LONG)TRUST_E_BAD_DIGEST},
        {"signature value broken", base + "\\broken-signature.exe", (LONG)TRUST_E_CERT_SIGNATURE},
        {"signed, test root trusted", setup, 0},
    };
    LONG untrusted = verifyTrust(setup);
    {
        TrustedTestRoot root(readFileText(kit + "\\ca.pem"));
        ASSERT_TRUE(root.ok()) << GetLastError();
        for (const Check &check : checks)
            EXPECT_EQ(check.expected, verifyTrust(check.file)) << check.name;
    }
    printf("WinVerifyTrust of the signed setup program, its root not trusted: 0x%08lx\n", (unsigned long)untrusted);
}

// The shipped programs in a signed setup program (signed with a key on the
// token): a real install through the machine's JDK ends with 0. A wrong
// PIN or a failing signing command leaves no setup program behind.
TEST_F(E2eSignedSetupTest, SignedSetupProgramRunsARealQuietInstall)
{
    std::string jdk = registerForwardingJdk("17");
    std::string installer = productProgram("installer.exe");
    std::string arch = machineOf(installer);
    ASSERT_FALSE(arch.empty()) << installer;
    std::string shipped = unixPathOf(installer.substr(0, installer.find_last_of('\\')));
    ASSERT_TRUE(CopyFileA((javaBuildFolder() + "\\install.jar").c_str(), (package + "\\install.jar").c_str(), FALSE));
    writeFileText(package + "\\qiv.control", "jvmMinVersion=1.8\r\njvmClasspathSwitch=-cp\r\n"
                                             "loaderJavaCommand=tavrix.demo.Wizard\r\n");
    std::string setup = downloads + "\\demo-setup.exe";
    std::vector<std::string> token = {"--sign-pkcs11-module", "/usr/lib/softhsm/libsofthsm2.so", "--sign-key",
                                      "pkcs11:token=tavrix-test;object=signer", "--sign-cert", unixKit("chain.pem")};
    std::vector<std::string> common = {"--arch", arch, "--programs", shipped, "--out", unixPathOf(setup),
                                       "--name", "Demo App", "--version", "1.0"};
    writeFileText(base + "\\wrong-pin.txt", "0000");
    struct Failure {
        const char *name;
        std::vector<std::string> arguments;
        const char *messagePart;
    } failures[] = {
        {"wrong PIN", {"--sign-password-file", unixPathOf(base + "\\wrong-pin.txt")}, "was not signed"},
        {"failing signing command", {"--sign-command", "false {}"}, "ended with exit code 1"},
    };
    for (const Failure &failure : failures) {
        std::vector<std::string> arguments = common;
        if (failure.arguments[0] == "--sign-password-file")
            arguments.insert(arguments.end(), token.begin(), token.end());
        arguments.insert(arguments.end(), failure.arguments.begin(), failure.arguments.end());
        std::string output;
        EXPECT_EQ(1, pack(arguments, &output)) << failure.name << ": " << output;
        EXPECT_NE(std::string::npos, output.find(failure.messagePart)) << failure.name << ": " << output;
        EXPECT_FALSE(fileExists(setup)) << failure.name;
    }

    std::vector<std::string> arguments = common;
    arguments.insert(arguments.end(), token.begin(), token.end());
    arguments.insert(arguments.end(), {"--sign-password-file", unixKit("pin.txt")});
    std::string output;
    ASSERT_EQ(0, pack(arguments, &output)) << output;
    EXPECT_EQ(0, verify(setup, &output)) << output;

    long code = runQuietly(setup, "-q details", {{"TEMP", temp}, {"TMP", temp}}, 180000);
    EXPECT_EQ(0, code);
    std::string report = readFileText(downloads + "\\wizard.log");
    EXPECT_NE(std::string::npos, report.find("start proved: true")) << report;
    std::string runs = readFileText(jdk + "\\javafwd-runs.txt");
    EXPECT_NE(std::string::npos, runs.find("arg=tavrix.demo.Wizard")) << runs;
}

} // namespace
