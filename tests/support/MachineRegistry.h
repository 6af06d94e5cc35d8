// Reading what the JVM installation wrote under HKLM of the sandboxed
// registry, and the lower-case form the registry gets for a Java home.
// Test code only.
#ifndef TAVRIX_TESTS_MACHINEREGISTRY_H
#define TAVRIX_TESTS_MACHINEREGISTRY_H

#include <string>

// The text value under HKEY_LOCAL_MACHINE\key, or "(absent)".
std::string machineValue(const std::string &key, const std::string &name);
// The text with A to Z in lower case.
std::string lowerCase(std::string text);

#endif
