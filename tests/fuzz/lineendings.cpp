// Fuzzes the line-end rewrite of "qiv.control": any bytes in, and out comes
// the same text with every carriage return dropped and every line feed
// written as CR LF, nothing else changed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/LineEndings.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0; // fmemopen needs a buffer
    FILE *in = fmemopen((void *)data, size, "rb");
    char *written = NULL;
    size_t length = 0;
    FILE *out = open_memstream(&written, &length);
    if (!in || !out)
        __builtin_trap();
    if (!convertLineEndingsStream(in, out))
        __builtin_trap();
    fclose(in);
    fclose(out);

    size_t at = 0;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\r')
            continue;
        if (data[i] == '\n') {
            if (at >= length || written[at] != '\r')
                __builtin_trap();
            at++;
        }
        if (at >= length || (uint8_t)written[at] != data[i])
            __builtin_trap();
        at++;
    }
    if (at != length)
        __builtin_trap();
    free(written);
    return 0;
}
