// SOURCE_DATE_EPOCH, the build tools' common time of a build: the time of
// the bill of materials and the signing time of the signatures, so that a
// rebuild of the same release gives the same bytes.
#include "pack/tool/PackRun.h"

#include <stdlib.h>

bool takeSourceDate(PackRun *run, std::string *error)
{
    const char *value = getenv("SOURCE_DATE_EPOCH");
    if (!value || !*value)
        return true;
    if (!sourceDateEpochOf(value, &run->sourceDate)) {
        *error = std::string("SOURCE_DATE_EPOCH is a number of seconds since 1970, not \"") + value + "\"";
        return false;
    }
    run->signing.options.signingTime = std::to_string(run->sourceDate);
    return true;
}
