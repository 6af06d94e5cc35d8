// Is a suitable JVM already installed? The install sequence asks this once;
// the answer comes from the registry search, and a failed search leaves the
// caller's launcher name exactly as it was.
#ifndef TAVRIX_JVM_FIND_FINDJVM_H
#define TAVRIX_JVM_FIND_FINDJVM_H

#include "util/platform.h"

#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

class FindJvm : public Trace {
public:
    FindJvm() : hwnd(NULL) {}
    ~FindJvm() {}

    void setHwnd(HWND window) { hwnd = window; }

    // The request's command name (read and written) and the executable path
    // (output) are buffers of at least JvmCommandNameSize and
    // JvmExecutablePathSize bytes (jvm/find/JvmRequest.h). True with the
    // accepted launcher's full path in the executable path and its name in
    // the command name.
    Flag isJvmInstalled(const JvmRequest *request, char *executablePath);

private:
    HWND hwnd;
};

#endif
