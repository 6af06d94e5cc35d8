#include "JvmTestSupport.h"

#include "FakeJvm.h"
#include "TestSupport.h"

void writeTestClass()
{
    writeFileText("TestJvm.class", "placeholder of the package's test class");
}

void enableTrace()
{
    writeFileText("jinstall.log", "");
}

std::vector<std::string> logLineTexts(const std::string &path)
{
    std::vector<std::string> texts;
    for (const std::string &line : splitLines(readFileText(path)))
        texts.push_back(line.size() >= 25 ? line.substr(25) : line);
    return texts;
}

std::vector<std::string> logLineTextsStartingWith(const std::string &path, const std::string &prefix)
{
    std::vector<std::string> texts;
    for (const std::string &text : logLineTexts(path))
        if (text.compare(0, prefix.size(), prefix) == 0)
            texts.push_back(text);
    return texts;
}

size_t totalRuns(const std::vector<std::string> &homes)
{
    size_t runs = 0;
    for (const std::string &home : homes)
        runs += FakeJvm::runs(home).size();
    return runs;
}
