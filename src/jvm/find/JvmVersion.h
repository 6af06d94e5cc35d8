// Two text helpers on versions and launcher paths that the JVM search, the
// JVM installer and the install sequence share. Free of <windows.h>.
//
// Output buffers come with their capacity; a text that does not fit is cut
// to capacity - 1. For array buffers the short forms take the capacity from
// the array itself.
#ifndef TAVRIX_JVM_FIND_JVMVERSION_H
#define TAVRIX_JVM_FIND_JVMVERSION_H

#include "util/text.h"

// Splits a version into its head and its micro part:
//   1.4 -> 1.4 / 0      1.4.2 -> 1.4 / 2      1.4.2_05 -> 1.4 / 2_05
//   1.4.2.1 -> 1.4.2 / 1      14 or empty -> the version / 0
// A version with fewer than two dots is its own head, with micro part "0";
// otherwise the head ends before the last dot and the micro part follows it.
void parseVersion(const char *version, char *head, size_t headCapacity, char *micro, size_t microCapacity);

template <size_t HeadCapacity, size_t MicroCapacity>
inline void parseVersion(const char *version, char (&head)[HeadCapacity], char (&micro)[MicroCapacity])
{
    parseVersion(version, head, HeadCapacity, micro, MicroCapacity);
}

// Completes the version of a registry entry (capacity bytes, cut to fit):
// a dot and the entry's "MicroVersion".
void appendMicroPart(char *version, size_t capacity, const char *micro);

// Completes a plug-in version that has no "MicroVersion" with the micro part
// of the rule's version: the required one, or the minimum when no version is
// required ("0" when the rule has fewer than two dots).
void appendRuleMicroPart(char *version, size_t capacity, const char *requiredVersion, const char *minVersion);

// The Java home of a launcher given by its full path: the folder of the
// launcher, cut at the last "bin" in that folder (and the back slash before
// it). The match is plain text, so a folder merely containing the letters is
// cut there too:
//   C:\Program Files\Java\j2re1.4.2\bin\java.exe -> C:\Program Files\Java\j2re1.4.2
//   C:\jdk1.3\jre\bin\javaw.exe -> C:\jdk1.3\jre      C:\java\java.exe -> C:\java
//   java.exe -> java.exe      D:\robin\bin\java.exe -> D:\robin
//   D:\cabinet\java.exe -> D:\ca      bin\java.exe -> (empty)
void getJavaHomeDirectory(const char *executablePath, char *home, size_t homeCapacity);

template <size_t HomeCapacity>
inline void getJavaHomeDirectory(const char *executablePath, char (&home)[HomeCapacity])
{
    getJavaHomeDirectory(executablePath, home, HomeCapacity);
}

#endif
