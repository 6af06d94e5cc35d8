#include "pack/MakensisVersion.h"

#include <cstdlib>

// The number at text[*at] (digits only), moving *at past it; -1 when none.
static long numberAt(const std::string &text, size_t *at)
{
    size_t start = *at;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 6)
        (*at)++;
    return *at > start ? atol(text.substr(start, *at - start).c_str()) : -1;
}

// "+deb<N>u<M>" with N >= 12 and M >= 1 somewhere after from.
static bool debianFixed(const std::string &version, size_t from)
{
    size_t mark = version.find("+deb", from);
    if (mark == std::string::npos)
        return false;
    size_t at = mark + 4;
    long release = numberAt(version, &at);
    if (at >= version.size() || version[at] != 'u')
        return false;
    at++;
    long update = numberAt(version, &at);
    return release >= 12 && update >= 1;
}

bool makensisProtectsPluginFolder(const std::string &version)
{
    size_t at = version.size() > 0 && (version[0] == 'v' || version[0] == 'V') ? 1 : 0;
    long major = numberAt(version, &at);
    if (major < 0 || at >= version.size() || version[at] != '.')
        return false;
    at++;
    long minor = numberAt(version, &at);
    if (minor < 0)
        return false;
    if (major != 3)
        return major > 3;
    if (minor >= 9)
        return true;
    return minor == 8 && debianFixed(version, at);
}
