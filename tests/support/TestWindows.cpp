#include "TestWindows.h"

#include <algorithm>
#include <vector>

namespace {

void appendWord(std::vector<WORD> &out, WORD value)
{
    out.push_back(value);
}

void appendText(std::vector<WORD> &out, const wchar_t *text)
{
    for (; *text; text++)
        out.push_back((WORD)*text);
    out.push_back(0);
}

void alignDword(std::vector<WORD> &out)
{
    if (out.size() % 2)
        out.push_back(0);
}

void appendDword(std::vector<WORD> &out, DWORD value)
{
    out.push_back(LOWORD(value));
    out.push_back(HIWORD(value));
}

INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

} // namespace

HWND createStatusLikeDialog(int textControl)
{
    std::vector<WORD> t;
    appendDword(t, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT); // style
    appendDword(t, 0);                                                  // extended style
    appendWord(t, 1);                                                   // controls
    appendWord(t, 0);
    appendWord(t, 0);
    appendWord(t, 210);
    appendWord(t, 60);
    appendWord(t, 0); // no menu
    appendWord(t, 0); // default class
    appendText(t, L"Installer");
    appendWord(t, 8);
    appendText(t, L"MS Sans Serif");
    alignDword(t);
    appendDword(t, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER);
    appendDword(t, 0);
    appendWord(t, 37);
    appendWord(t, 21);
    appendWord(t, 160);
    appendWord(t, 42);
    appendWord(t, (WORD)textControl);
    appendWord(t, 0xFFFF);
    appendWord(t, 0x0082); // static
    appendText(t, L"");
    appendWord(t, 0); // no creation data
    return CreateDialogIndirectParamW(GetModuleHandleW(NULL), (LPCDLGTEMPLATEW)t.data(), NULL, plainDialogProc, 0);
}

std::wstring windowTextW(HWND window)
{
    wchar_t buffer[4096];
    int length = GetWindowTextW(window, buffer, sizeof buffer / sizeof buffer[0]);
    return std::wstring(buffer, length > 0 ? (size_t)length : 0);
}

std::wstring wideFromUtf8(const std::string &text)
{
    int count = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), NULL, 0);
    std::wstring wide((size_t)count, L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), &wide[0], count);
    return wide;
}

std::string programOfProcess(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return "";
    char image[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    if (!QueryFullProcessImageNameA(process, 0, image, &size))
        image[0] = '\0';
    CloseHandle(process);
    std::string name = image;
    name = name.substr(name.find_last_of('\\') + 1);
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    return name;
}
