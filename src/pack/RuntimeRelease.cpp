#include "pack/RuntimeRelease.h"

#include "check/RuntimeRules.h"
#include "control/ControlGrammar.h"

bool readRuntimeRelease(const char *text, size_t length, RuntimeRelease *release)
{
    releaseValue(text, length, "IMPLEMENTOR", release->implementor, sizeof release->implementor);
    releaseValue(text, length, "OS_ARCH", release->osArch, sizeof release->osArch);
    return releaseJavaVersion(text, length, release->javaVersion, sizeof release->javaVersion) != 0;
}

// The parameter a line of the control file assigns, as the installer reads
// the line (its line end and any CR before it gone).
static int lineParameter(const std::string &line, const char **value)
{
    return controlKeyOfLine(line.c_str(), value);
}

bool controlWithJvmVersion(const std::string &control, const char *version, std::string *copy)
{
    *copy = control;
    if (!version || !version[0])
        return false;
    // the installer stops reading at a Ctrl-Z: the line goes before it
    size_t readEnd = control.find('\x1a');
    if (readEnd == std::string::npos)
        readEnd = control.size();
    std::string kept;
    for (size_t start = 0; start < readEnd;) {
        size_t end = control.find('\n', start);
        size_t next = end == std::string::npos || end >= readEnd ? readEnd : end + 1;
        std::string line = control.substr(start, next - start);
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r'))
            bare.pop_back();
        const char *value = NULL;
        if (lineParameter(bare, &value) == ControlJvmVersion) {
            if (value && value[0])
                return false; // the author named the version
        } else {
            kept += line;
        }
        start = next;
    }
    const char *lineEnd = control.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!kept.empty() && kept.back() != '\n')
        kept += lineEnd;
    *copy = kept + ControlKeys[ControlJvmVersion] + "=" + version + lineEnd + control.substr(readEnd);
    return true;
}
