#include "util/text.h"

#include <cerrno>
#include <vector>

#include "check/PackageFiles.h"
#include "control/ControlGrammar.h"
#include "control/ControlText.h"
#include "control/ControlValues.h"
#include "pack/ControlFileCheck.h"
#include "util/CrtText.h"

// The file's bytes into bytes; false (errno set where the C library sets it)
// when it does not read to its end.
static bool readWholeFile(FILE *file, std::vector<char> *bytes)
{
    char block[4096];
    size_t got;
    errno = 0;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        bytes->insert(bytes->end(), block, block + got);
    return ferror(file) == 0;
}

// How many lines of the text assign a control parameter, read line by line
// into the bootstrapper's own store as it reads its rewritten control file.
static int countControlKeys(const char *text, size_t length)
{
    FILE *stream = openTextStream(text, length);
    if (!stream)
        return -1;
    ControlParameters parameters;
    if (!parameters.ready()) {
        fclose(stream);
        return -1;
    }
    std::vector<char> line(ControlLineCapacity, '\0');
    int keys = 0;
    while (readControlLine(stream, &line[0]))
        if (storeControlLine(&line[0], &parameters) >= 0)
            keys++;
    fclose(stream);
    return keys;
}

bool readPackageControl(const std::string &path, int *keysFound, std::string *error)
{
    *keysFound = 0;
    errno = 0;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT)
            *error = path + " is missing: every package needs its control file";
        else
            *error = path + " does not read: " + strerror(errno);
        return false;
    }
    std::vector<char> bytes;
    bool read = readWholeFile(file, &bytes);
    int readError = errno;
    fclose(file);
    if (!read) {
        *error = path + " does not read: " + (readError ? strerror(readError) : "read error");
        return false;
    }
    ControlTextFault fault = controlTextFaultOf(bytes.empty() ? "" : &bytes[0], bytes.size(), true);
    if (fault != ControlTextIsText) {
        *error = path + " does not read: " + controlTextFaultText(fault);
        return false;
    }
    // the bootstrapper's rewrite drops every CR, and its text-mode read ends at a Ctrl-Z
    size_t length = 0;
    char *text = crtTextAsRead(bytes.empty() ? "" : &bytes[0], bytes.size(), CrtControlFile, &length);
    int keys = text ? countControlKeys(text, length) : -1;
    free(text);
    if (keys < 0) {
        *error = path + " does not read: no memory or temporary file for it";
        return false;
    }
    *keysFound = keys;
    return true;
}
