#include "util/platform.h"

#include "launcher/StartDir.h"

static const char OriginalDirFilename[] = "startdir.txt";
enum { StartDirLineRead = StartDirCapacity - 1 }; // at most 4999 characters

void getStartDir(char *output)
{
    output[0] = '\0';
    if (_access(OriginalDirFilename, 0) != 0)
        return;
    FILE *file = fopen(OriginalDirFilename, "rt");
    if (!file)
        return;
    if (!fgets(output, StartDirLineRead, file))
        output[0] = '\0';
    fclose(file);
    textTrimLineEnd(output);
}
