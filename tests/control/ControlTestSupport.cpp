#include "TestSupport.h"

#include "ControlTestSupport.h"

ControlBuffers::ControlBuffers()
{
    fill("");
}

void ControlBuffers::fill(const std::string &text)
{
    for (int i = 0; i < ControlParameterCount; i++)
        store.set(i, text.c_str());
}

bool ControlBuffers::guardsIntact() const
{
    for (int i = 0; i < ControlParameterCount; i++)
        if (!memchr(store[i], '\0', ControlParameters::capacity(i)))
            return false;
    return true;
}

Flag ControlBuffers::getParameters(GetParameters &reader, JvmSearchSettings *searchSettings)
{
    Flag read = reader.getParameters(&store);
    if (searchSettings)
        *searchSettings = store.search;
    return read;
}

Flag ControlBuffers::parseParameters(GetParameters &reader)
{
    return reader.parseParameters(&store);
}

std::vector<std::string> logTexts(const std::string &path)
{
    std::vector<std::string> texts;
    for (const std::string &line : splitLines(readFileText(path)))
        texts.push_back(line.size() >= 25 ? line.substr(25) : line);
    return texts;
}
