#include "util/text.h"

#include "launcher/SwitchSplit.h"

static const char QuietSwitch[] = "-q";
static const char PropertiesSwitch[] = "-s";
static const char Blank = ' ';
static const char Quote = '"';

// One token: [start, start + length) of the command-line text.
struct Token {
    const char *start;
    size_t length;
};

static bool tokenEquals(const Token &token, const char *word)
{
    size_t length = strlen(word);
    return token.length == length && memcmp(token.start, word, length) == 0;
}

static const char *findQuote(const Token &token)
{
    return (const char *)memchr(token.start, Quote, token.length);
}

// Drops everything up to and including the token's first double quote.
static bool dropThroughFirstQuote(Token *token)
{
    const char *quote = findQuote(*token);
    if (!quote)
        return false;
    token->length -= (size_t)(quote + 1 - token->start);
    token->start = quote + 1;
    return true;
}

// Cuts the token at its first double quote.
static bool cutAtFirstQuote(Token *token)
{
    const char *quote = findQuote(*token);
    if (!quote)
        return false;
    token->length = (size_t)(quote - token->start);
    return true;
}

// Appends the token to the details; the details stay terminated.
static void appendToken(char *details, size_t capacity, const Token &token)
{
    size_t used = strnlen(details, capacity);
    if (used + 1 >= capacity)
        return;
    textCopyN(details + used, capacity - used, token.start, token.length);
}

static void appendBlankAndToken(char *details, size_t capacity, const Token &token)
{
    Token blank = {&Blank, 1};
    appendToken(details, capacity, blank);
    appendToken(details, capacity, token);
}

size_t detailsCapacityFor(const char *commandLine)
{
    return (commandLine ? strlen(commandLine) : 0) + DetailsExtraCapacity;
}

Flag hasInstallSwitch(const char *commandLine)
{
    if (!commandLine)
        return 0;
    const char *start = commandLine;
    for (const char *blank = strchr(start, Blank); blank; blank = strchr(start, Blank)) {
        Token token = {start, (size_t)(blank - start)};
        if (tokenEquals(token, QuietSwitch) || tokenEquals(token, PropertiesSwitch))
            return 1;
        start = blank + 1;
    }
    return 0;
}

void splitSwitches(const char *commandLine, Flag *quiet, Flag *properties, char *details,
                   size_t capacity)
{
    *quiet = 0;
    *properties = 0;
    if (details && capacity > 0)
        details[0] = '\0';
    if (!commandLine || !details || capacity == 0)
        return;

    bool quoted = false;
    const char *start = commandLine;
    // every token that is followed by a blank
    for (const char *blank = strchr(start, Blank); blank; blank = strchr(start, Blank)) {
        Token token = {start, (size_t)(blank - start)};
        start = blank + 1;
        if (tokenEquals(token, QuietSwitch)) {
            *quiet = 1;
        } else if (tokenEquals(token, PropertiesSwitch)) {
            *properties = 1;
        } else if (!*quiet && !*properties) {
            // before the first switch: ignored, whatever it looks like
        } else if (details[0] == '\0') {
            if (dropThroughFirstQuote(&token))
                quoted = true;
            appendToken(details, capacity, token);
        } else if (quoted) {
            if (cutAtFirstQuote(&token))
                quoted = false;
            appendBlankAndToken(details, capacity, token);
        }
        // otherwise: an unquoted token after the details have started
    }

    // the last token: the rest of the text after the last blank
    Token last = {start, strlen(start)};
    if ((!*quiet && !*properties) || last.length == 0)
        return;
    if (details[0] == '\0') {
        appendToken(details, capacity, last); // a lone quoted token keeps its quotes
    } else if (quoted) {
        cutAtFirstQuote(&last);
        appendBlankAndToken(details, capacity, last);
    }
}
