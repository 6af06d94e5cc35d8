#include "util/text.h"

#include "launch/ArgumentVector.h"
#include "launcher/CleanupStart.h"

char *cleanupArgument(const char *folder)
{
    if (!folder)
        folder = "";
    if (!strchr(folder, ' ') && !strchr(folder, '\t'))
        return textDuplicate(folder);
    return quoteArgument(folder);
}
