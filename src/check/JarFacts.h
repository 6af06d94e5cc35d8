// What the checker learns from install.jar: its Main-Class, whether some
// class of it names "__qivwizard.sem" (and so can prove the wizard's start),
// and whether it holds the class that loaderJavaCommand starts, with that
// class file's version. Read through check/JarArchive.h. Free of <windows.h>.
#ifndef TAVRIX_CHECK_JARFACTS_H
#define TAVRIX_CHECK_JARFACTS_H

#include "util/text.h"

enum JarState {
    JarNotLooked,  // no install.jar, or not read
    JarNoReader,   // this program reads no jars (the Windows qivcheck.exe)
    JarNotZip,     // the file is no zip archive the reader opens
    JarUnreadable, // the file cannot be read, or is larger than the checker reads
    JarRead        // read
};

enum { JarNameCapacity = 512 };

struct JarFacts {
    JarState state;
    char mainClass[JarNameCapacity];    // Main-Class of META-INF/MANIFEST.MF; "" when none
    char provingClass[JarNameCapacity]; // the first class file that names __qivwizard.sem; "" when none
    char startedClass[JarNameCapacity]; // the class looked for (dotted), "" when none
    Flag startedFound;                  // install.jar holds its class file
    unsigned startedMajor;              // its class-file version (0 when not read)
    unsigned startedMinor;
    Flag startedByJarSwitch;            // the started class is the Main-Class that "-jar" starts
};

// Class files larger than this are not searched.
enum { JarClassLimit = 16 * 1024 * 1024 };

// Reads the facts of the jar's bytes; startedClass is the dotted class name
// loaderJavaCommand starts ("" for none).
void readJarFacts(const char *bytes, size_t length, const char *startedClass, JarFacts *facts);

// The Main-Class of a manifest's text (the main section, continuation lines
// joined, attribute names in any letter case) into mainClass; false when
// there is none.
bool manifestMainClass(const char *text, size_t length, char *mainClass, size_t capacity);

// The class-file version of a class file's bytes; false when the bytes do
// not begin as a class file.
bool classFileVersion(const char *bytes, size_t length, unsigned *major, unsigned *minor);

// The Java release whose class files have this major version (52 is Java 8,
// 61 Java 17); 0 below Java 1.2.
unsigned javaReleaseOfClassFile(unsigned major);

#endif
