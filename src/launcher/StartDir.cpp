#include "util/platform.h"

#include "launcher/StartDir.h"
#include "util/SafeWrite.h"
#include "util/fileutil.h"
#include "package/PackageFileNames.h"

enum { StartDirLineRead = StartDirCapacity - 1 }; // at most 4999 characters

void getStartDir(char *output)
{
    output[0] = '\0';
    if (_access(StartDirFilename, 0) != 0)
        return;
    FILE *file = fopen(StartDirFilename, "rt");
    if (!file)
        return;
    if (!fgets(output, StartDirLineRead, file))
        output[0] = '\0';
    fclose(file);
    textTrimLineEnd(output);
}

Flag saveErrorsLogToStartFolder()
{
    char *startFolder = (char *)malloc(StartDirCapacity);
    if (!startFolder)
        return 0;
    getStartDir(startFolder);
    Flag saved = 0;
    if (startFolder[0] && isDir(startFolder)) {
        SafeTarget target;
        saved = appendFileSafely(ErrorsFilename, startFolder, ErrorsFilename, &target);
    }
    free(startFolder);
    return saved;
}
