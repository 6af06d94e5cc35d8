#include "TestSupport.h"

#include <cstdint>

// The resources of the built program: dialog, icon, manifest and version.
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        module = LoadLibraryExA((programFolder() + "\\installer.exe").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    }
    void SetUp() override { ASSERT_NE(nullptr, module) << "installer.exe not built beside the tests"; }

    static std::string resource(LPCSTR name, LPCSTR type)
    {
        HRSRC found = FindResourceA(module, name, type);
        if (!found)
            return "";
        HGLOBAL loaded = LoadResource(module, found);
        const char *data = (const char *)LockResource(loaded);
        return data ? std::string(data, SizeofResource(module, found)) : "";
    }

    static HMODULE module;
};

HMODULE ResourcesTest::module = nullptr;

// Reads the fields of a dialog template in order.
class TemplateReader {
public:
    explicit TemplateReader(const std::string &data) : bytes(data), offset(0) {}
    uint16_t word()
    {
        uint16_t value = 0;
        if (offset + 2 <= bytes.size())
            memcpy(&value, bytes.data() + offset, 2);
        offset += 2;
        return value;
    }
    uint32_t dword() { return word() | (uint32_t)word() << 16; }
    int16_t shortValue() { return (int16_t)word(); }
    // a text, or an ordinal written as "#n"
    std::string text()
    {
        uint16_t first = word();
        if (first == 0xFFFF)
            return "#" + std::to_string(word());
        std::string result;
        for (uint16_t c = first; c != 0; c = word())
            result += (char)c;
        return result;
    }
    void alignDword() { offset = (offset + 3) & ~(size_t)3; }

private:
    std::string bytes;
    size_t offset;
};

TEST_F(ResourcesTest, StatusDialogAsDesigned)
{
    std::string data = resource("STATUSDIALOG", RT_DIALOG);
    ASSERT_FALSE(data.empty());
    TemplateReader reader(data);
    EXPECT_EQ((uint32_t)(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT), reader.dword())
        << "popup, caption, modal frame, set-font, not visible";
    reader.dword(); // extended styles
    EXPECT_EQ(2, reader.word());
    EXPECT_EQ(0, reader.shortValue());
    EXPECT_EQ(0, reader.shortValue());
    EXPECT_EQ(210, reader.shortValue());
    EXPECT_EQ(60, reader.shortValue());
    EXPECT_EQ("", reader.text()); // menu
    EXPECT_EQ("", reader.text()); // class
    EXPECT_EQ("Installer", reader.text());
    EXPECT_EQ(8, reader.word());
    EXPECT_EQ("MS Sans Serif", reader.text());

    struct {
        uint32_t style;
        int x, y, cx, cy;
        uint16_t id;
        const char *text;
    } controls[] = {
        {SS_CENTER | WS_CHILD | WS_VISIBLE | WS_GROUP, 37, 21, 160, 42, 104, ""},
        {SS_ICON | WS_CHILD | WS_VISIBLE, 10, 15, 0, 0, 0xFFFF, "IDI_ICON1"},
    };
    for (const auto &control : controls) {
        reader.alignDword();
        EXPECT_EQ(control.style, reader.dword()) << control.id;
        reader.dword();
        EXPECT_EQ(control.x, reader.shortValue());
        EXPECT_EQ(control.y, reader.shortValue());
        EXPECT_EQ(control.cx, reader.shortValue());
        EXPECT_EQ(control.cy, reader.shortValue());
        EXPECT_EQ(control.id, reader.word());
        EXPECT_EQ("#130", reader.text()) << "a static control";
        EXPECT_EQ(control.text, reader.text());
        reader.word(); // creation data
    }
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(ResourcesTest, IconIsOne32By32ImageIn16Colours)
{
    std::string group = resource("IDI_ICON1", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u + sizeof(IconGroupEntry));
    WORD count;
    memcpy(&count, group.data() + 4, 2);
    EXPECT_EQ(1, count);
    IconGroupEntry entry;
    memcpy(&entry, group.data() + 6, sizeof entry);
    EXPECT_EQ(32, entry.width);
    EXPECT_EQ(32, entry.height);
    EXPECT_EQ(16, entry.colours);
    EXPECT_EQ(4, entry.bitCount);

    std::string image = resource(MAKEINTRESOURCEA(entry.id), RT_ICON);
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    memcpy(&header, image.data(), sizeof header);
    EXPECT_EQ(32, header.biWidth);
    EXPECT_EQ(64, header.biHeight); // image and mask
    EXPECT_EQ(4, header.biBitCount);
    EXPECT_NE(nullptr, LoadIconA(module, "IDI_ICON1"));
}

TEST_F(ResourcesTest, ManifestIsResourceOne)
{
    std::string manifest = resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty());
    const char *expected[] = {
        "version=\"1.0.0.0\"",
        "processorArchitecture=\"X86\"",
        "name=\"Kessom.Tavrix.Installer\"",
        "type=\"win32\"",
        "<description>Install an application.</description>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
        "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",
        "level=\"requireAdministrator\"",
        "uiAccess=\"false\"",
    };
    for (const char *text : expected)
        EXPECT_NE(std::string::npos, manifest.find(text)) << text;
}

std::string wide(const char *text)
{
    std::string result;
    for (; *text; text++) {
        result += *text;
        result += '\0';
    }
    return result;
}

TEST_F(ResourcesTest, VersionBlockNamesFileVersionAndDescription)
{
    std::string version = resource(MAKEINTRESOURCEA(1), RT_VERSION);
    ASSERT_FALSE(version.empty());
    const uint32_t signature = 0xFEEF04BD;
    size_t at = version.find(std::string((const char *)&signature, 4));
    ASSERT_NE(std::string::npos, at);
    VS_FIXEDFILEINFO fixed;
    ASSERT_LE(at + sizeof fixed, version.size());
    memcpy(&fixed, version.data() + at, sizeof fixed);
    EXPECT_EQ(0x00010000u, fixed.dwFileVersionMS);
    EXPECT_EQ(0x00000001u, fixed.dwFileVersionLS);

    size_t description = version.find(wide("FileDescription"));
    ASSERT_NE(std::string::npos, description);
    size_t value = version.find(wide("installer"), description);
    EXPECT_NE(std::string::npos, value);
    EXPECT_LT(value - description, 40u) << "the description's own value";
}

} // namespace
