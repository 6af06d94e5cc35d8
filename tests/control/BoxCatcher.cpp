#include "BoxCatcher.h"

#include "report/ErrorText.h"
#include "util/wide.h"

// the static control that holds a message box's text
enum { MessageBoxTextId = 0xFFFF };

BoxCatcher::BoxCatcher() : thread(NULL), stopping(0)
{
    InitializeCriticalSection(&lock);
    thread = CreateThread(NULL, 0, watch, this, 0, NULL);
}

BoxCatcher::~BoxCatcher()
{
    InterlockedExchange(&stopping, 1);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    DeleteCriticalSection(&lock);
}

std::vector<std::string> BoxCatcher::texts()
{
    EnterCriticalSection(&lock);
    std::vector<std::string> copy = seen;
    LeaveCriticalSection(&lock);
    return copy;
}

void BoxCatcher::caught(const std::string &text)
{
    EnterCriticalSection(&lock);
    seen.push_back(text);
    LeaveCriticalSection(&lock);
}

static std::string utf8(const wchar_t *text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    if (size <= 0)
        return "";
    std::string out((size_t)size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, NULL, NULL);
    out.resize((size_t)size - 1);
    return out;
}

BOOL CALLBACK BoxCatcher::visit(HWND window, LPARAM self)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    wchar_t title[256];
    if (!GetWindowTextW(window, title, 256))
        return TRUE;
    wchar_t *expected = wideFromText(ErrorBoxTitle, CP_UTF8);
    bool isBox = expected && wcscmp(title, expected) == 0;
    free(expected);
    if (!isBox)
        return TRUE;
    wchar_t text[8192];
    text[0] = 0;
    GetDlgItemTextW(window, MessageBoxTextId, text, 8192);
    ((BoxCatcher *)self)->caught(utf8(text));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // wait for it to go, so one box is never recorded twice
    for (int i = 0; i < 500 && IsWindow(window); i++)
        Sleep(10);
    return TRUE;
}

DWORD WINAPI BoxCatcher::watch(LPVOID self)
{
    BoxCatcher *catcher = (BoxCatcher *)self;
    while (!catcher->stopping) {
        EnumWindows(visit, (LPARAM)catcher);
        Sleep(20);
    }
    return 0;
}
