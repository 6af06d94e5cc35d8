#include "util/text.h"

#include "control/LineEndings.h"

enum { ConvertChunk = 16384 };

Flag convertLineEndingsStream(FILE *in, FILE *out)
{
    if (!in || !out)
        return 0;
    unsigned char *input = (unsigned char *)malloc(ConvertChunk);
    unsigned char *output = (unsigned char *)malloc(2 * ConvertChunk);
    if (!input || !output) {
        free(input);
        free(output);
        return 0;
    }
    Flag result = 1;
    size_t count;
    while (result && (count = fread(input, 1, ConvertChunk, in)) > 0) {
        size_t used = 0;
        for (size_t i = 0; i < count; i++) {
            unsigned char c = input[i];
            if (c == '\r')
                continue;
            if (c == '\n')
                output[used++] = '\r';
            output[used++] = c;
        }
        if (fwrite(output, 1, used, out) != used)
            result = 0;
    }
    if (ferror(in) || fflush(out) != 0 || ferror(out))
        result = 0;
    free(input);
    free(output);
    return result;
}
