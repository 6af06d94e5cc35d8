// The bounded helpers' own formatter against the C library's snprintf for
// the same inputs: natively that is the host's, in the Windows test build
// the toolchain's C99 printf that the programs used before, so the logs,
// traces and qivcheck's output stay byte for byte what they were. Every
// case is cut at every capacity, and written to a stream once.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "util/text.h"

namespace {

std::string streamed(FILE *file)
{
    std::string text;
    rewind(file);
    int c;
    while ((c = fgetc(file)) != EOF)
        text.push_back((char)c);
    return text;
}

template <typename... Args> void expectLikeSnprintf(const char *format, Args... args)
{
    SCOPED_TRACE(format);
    int whole = snprintf(nullptr, 0, format, args...);
    ASSERT_GE(whole, 0);
    std::string expected((size_t)whole + 1, '\0');
    snprintf(&expected[0], expected.size(), format, args...);
    expected.resize((size_t)whole);

    std::string buffer((size_t)whole + 8, '#');
    for (size_t capacity = 0; capacity <= (size_t)whole + 2; capacity++) {
        SCOPED_TRACE(capacity);
        buffer.assign(buffer.size(), '#');
        size_t length = textFormat(&buffer[0], capacity, format, args...);
        if (capacity == 0) {
            EXPECT_EQ(0u, length);
            EXPECT_EQ('#', buffer[0]); // nothing written at all
            continue;
        }
        size_t kept = (size_t)whole < capacity - 1 ? (size_t)whole : capacity - 1;
        EXPECT_EQ(kept, length);
        EXPECT_EQ(expected.substr(0, kept), buffer.substr(0, kept));
        EXPECT_EQ('\0', buffer[kept]);
        EXPECT_EQ('#', buffer[capacity]); // not one byte past the capacity
    }

    char *allocated = textAllocFormat(format, args...);
    ASSERT_NE(nullptr, allocated);
    EXPECT_EQ(expected, std::string(allocated, (size_t)whole));
    EXPECT_EQ('\0', allocated[whole]);
    free(allocated);

    FILE *file = tmpfile();
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(whole, textPrint(file, format, args...));
    EXPECT_EQ(expected, streamed(file));
    fclose(file);
}

TEST(TextFormat, TextConversionsAsTheProgramsUseThem)
{
    expectLikeSnprintf("%s", "");
    expectLikeSnprintf("%s %s\n", "Mon Jan  4 05:37:04 2027", "Searching for a JVM");
    expectLikeSnprintf("%s: %i", "exit code", -2);
    expectLikeSnprintf("%-*s  %-*s  %s\n", 12, "jvmName", 4, "From", "Value");
    expectLikeSnprintf("%-*s|", -6, "ab");  // a negative * width left-justifies
    expectLikeSnprintf("%*s|", -6, "ab");
    expectLikeSnprintf("%-*s|", 0, "");
    expectLikeSnprintf("%-7s  %3s  %3u", "warning", "#", 7u);
    expectLikeSnprintf("%.3s|%.0s|%.10s|%5.2s|%-5.2s|", "abcdef", "abc", "abc", "xyz", "xyz");
    expectLikeSnprintf("%.*s|%.*s", 2, "abcdef", -1, "abcdef"); // a negative * precision counts as none
    expectLikeSnprintf("%s%c%s", "profiles", '/', "name");
    expectLikeSnprintf("\"%c\"|%3c|%-3c|", '=', 'x', 'y');
    expectLikeSnprintf("%u%%|%%|100%%", 42u);
    expectLikeSnprintf("\\x%02X|\\u%04x|machine 0x%x", 0x7f, 0x1fu, 0x8664u);
    std::string longText(1000, 'q'); // past the stream's chunk
    longText[255] = 'A';
    longText[256] = 'B';
    expectLikeSnprintf("<%s>%s", longText.c_str(), longText.c_str() + 500);
}

TEST(TextFormat, IntegersAtTheirEdges)
{
    expectLikeSnprintf("%d|%d|%d|%d", 0, -1, INT_MAX, INT_MIN);
    expectLikeSnprintf("%i|%u|%u", 12345, 0u, UINT_MAX);
    expectLikeSnprintf("%lu|%lu|%ld|%ld", 0ul, ULONG_MAX, LONG_MIN, LONG_MAX);
    expectLikeSnprintf("%llu|%lld|%lld|%llx|%llX", ULLONG_MAX, LLONG_MIN, LLONG_MAX, ULLONG_MAX, 0xABCDEF0123ull);
    expectLikeSnprintf("%zu|%zu", (size_t)0, SIZE_MAX);
    expectLikeSnprintf("%hhd|%hhu|%hd|%hu", 300, 300, 70000, 70000);
    expectLikeSnprintf("%x|%X|%o|%o", 0u, 0xdeadbeefu, 8u, 0u);
    expectLikeSnprintf(".%03d|%03d|%03d|%03d", 7, 1234, -7, 0);
    expectLikeSnprintf("%5d|%-5d|%05d|%-05d|%+d|%+d|% d|% d|%+ d", 42, 42, -42, -42, 5, -5, 5, -5, 5);
    expectLikeSnprintf("%.0d|%.0u|%.0x|%5.0d|%.3d|%.3d|%8.3d|%-8.3d|%08.3d", 0, 0u, 0u, 0, 7, -7, 7, -7, 7);
    expectLikeSnprintf("%*d|%*d|%.*d|%0*d", 6, 1, -6, 1, 4, 1, 5, -3);
    expectLikeSnprintf("%+05d|% 05d|%+.2d|%04x|%-4x|", 3, 3, 3, 0xau, 0xbu);
}

TEST(TextFormat, NullTextAndNulCharacter)
{
    const char *none = nullptr;
    expectLikeSnprintf("[%s]", none);
    expectLikeSnprintf("[%10s][%-8s]", none, none);

    // a %c of 0 writes the byte, as snprintf does: the text ends there
    char buffer[8];
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(3u, textFormat(buffer, sizeof buffer, "a%cb", 0));
    EXPECT_EQ(0, memcmp("a\0b\0", buffer, 4));
}

TEST(TextFormat, WhatItDoesNotKnowIsCopiedAndTheArgumentsStayInStep)
{
    // nothing in the programs prints a floating-point number or a pointer:
    // such a conversion stands as written (a double is still taken)
    char buffer[64];
    textFormat(buffer, sizeof buffer, "%f|%d|%.2e|%s", 1.5, 7, 2.0, "end");
    EXPECT_STREQ("%f|7|%.2e|end", buffer);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    textFormat(buffer, sizeof buffer, "%q|%d|%", 8);
#pragma GCC diagnostic pop
    EXPECT_STREQ("%q|8|%", buffer);
    EXPECT_EQ(0u, textFormat(buffer, sizeof buffer, nullptr));
    EXPECT_STREQ("", buffer);
    // a null buffer or no capacity writes nothing
    EXPECT_EQ(0u, textFormat(nullptr, 16, "%s", "abc"));
}

TEST(TextFormat, PrintReportsAStreamThatRefusesTheBytes)
{
    FILE *file = tmpfile();
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(5, textPrint(file, "%s=%d", "ab", 42));
    fclose(file);
    EXPECT_EQ(-1, textPrint(nullptr, "%s", "x"));

    // a stream open for reading takes no byte
    char path[] = "textformat-readonly.tmp";
    FILE *create = fopen(path, "wb");
    ASSERT_NE(nullptr, create);
    fclose(create);
    FILE *reader = fopen(path, "rb");
    ASSERT_NE(nullptr, reader);
    std::string big(600, 'z');
    EXPECT_EQ(-1, textPrint(reader, "%s", big.c_str()));
    fclose(reader);
    remove(path);
}

} // namespace
