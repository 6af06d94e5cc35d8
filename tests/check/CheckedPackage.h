// The checker's findings on a package held in memory, as the tests compare
// them, and the smallest package the wizard's start is checked in. Test
// code only, header only (the jar tests include it from their own folder).
#ifndef TAVRIX_TESTS_CHECKEDPACKAGE_H
#define TAVRIX_TESTS_CHECKEDPACKAGE_H

#include <algorithm>
#include <string>
#include <vector>

#include "MemoryPackage.h"
#include "check/Findings.h"
#include "check/PackageCheck.h"

// A package of qiv.control (as given) and install.jar (these bytes).
inline MemoryPackage controlAndJar(const std::string &control, const std::string &jar = std::string())
{
    MemoryPackage package;
    package.add("qiv.control", control);
    package.add("install.jar", jar);
    return package;
}

// "kind@line" of every finding, sorted.
inline std::vector<std::string> findingKinds(const PackageCheck &check)
{
    std::vector<std::string> result;
    for (unsigned i = 0; i < check.findingCount; i++)
        result.push_back(std::string(findingKindName(check.findings[i].kind)) + "@" +
                         std::to_string(check.findings[i].line));
    std::sort(result.begin(), result.end());
    return result;
}

// Every finding's text, one a line.
inline std::string findingTexts(const PackageCheck &check)
{
    std::string result;
    for (unsigned i = 0; i < check.findingCount; i++)
        result += std::string(check.findings[i].text) + "\n";
    return result;
}

#endif
