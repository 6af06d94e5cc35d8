#include "FileHolder.h"

#include "TestSupport.h"

FileHolder::FileHolder(const std::string &file, unsigned holdMs)
{
    DeleteFileA((file + ".held").c_str());
    std::string command = "\"" + programFolder() + "\\fileholder.exe\" \"" + file + "\" " + std::to_string(holdMs);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
        return;
    CloseHandle(info.hThread);
    process = info.hProcess;
    for (int waited = 0; waited < 20000 && !held; waited += 10) {
        held = fileExists(file + ".held");
        if (!held && WaitForSingleObject(process, 10) == WAIT_OBJECT_0)
            break;
    }
}

FileHolder::~FileHolder()
{
    if (process) {
        WaitForSingleObject(process, 30000);
        CloseHandle(process);
    }
}

bool FileHolder::ended() const
{
    return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}
