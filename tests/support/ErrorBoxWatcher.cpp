#include "ErrorBoxWatcher.h"

static const wchar_t BoxTitle[] = L"Tavrix Installer: Error";

static std::string utf8(const std::wstring &text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, NULL, 0, NULL, NULL);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &result[0], size, NULL, NULL);
    return result;
}

// the longest static text of the box is its message
static BOOL CALLBACK collectText(HWND child, LPARAM found)
{
    wchar_t className[32];
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") != 0)
        return TRUE;
    int length = GetWindowTextLengthW(child);
    std::wstring text(length + 1, L'\0');
    GetWindowTextW(child, &text[0], length + 1);
    text.resize(length);
    std::wstring *best = (std::wstring *)found;
    if (text.size() > best->size())
        *best = text;
    return TRUE;
}

ErrorBoxWatcher::ErrorBoxWatcher() : thread(NULL), stopping(0)
{
    InitializeCriticalSection(&lock);
    thread = CreateThread(NULL, 0, watch, this, 0, NULL);
}

ErrorBoxWatcher::~ErrorBoxWatcher()
{
    InterlockedExchange(&stopping, 1);
    if (thread) {
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
    }
    closeBoxes();
    DeleteCriticalSection(&lock);
}

void ErrorBoxWatcher::closeBoxes()
{
    HWND box;
    while ((box = FindWindowW(NULL, BoxTitle)) != NULL) {
        std::wstring text;
        EnumChildWindows(box, collectText, (LPARAM)&text);
        EnterCriticalSection(&lock);
        seen.push_back(utf8(text));
        LeaveCriticalSection(&lock);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 100 && IsWindow(box); i++)
            Sleep(20);
        if (IsWindow(box))
            break; // would not close: leave it to the next round
    }
}

DWORD WINAPI ErrorBoxWatcher::watch(void *self)
{
    ErrorBoxWatcher *watcher = (ErrorBoxWatcher *)self;
    while (!watcher->stopping) {
        watcher->closeBoxes();
        Sleep(50);
    }
    return 0;
}

std::vector<std::string> ErrorBoxWatcher::texts()
{
    EnterCriticalSection(&lock);
    std::vector<std::string> copy = seen;
    LeaveCriticalSection(&lock);
    return copy;
}
