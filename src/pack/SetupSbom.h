// The bill of materials of a setup program (--sbom FILE): a CycloneDX 1.5
// JSON document naming what the program carries: the toolkit's own
// programs and classes with the toolkit's version, the packaged runtime
// (vendor, version and machine from its "release" file), every jar with
// its Maven coordinates where the jar carries them, each with its SHA-256,
// and the setup program itself as the document's subject. The document is
// reproducible: its time is the build's epoch (SOURCE_DATE_EPOCH, or the
// newest input file's time) and its serial number is derived from the
// setup program's hash. Platform-free.
#ifndef TAVRIX_PACK_SETUPSBOM_H
#define TAVRIX_PACK_SETUPSBOM_H

#include <string>
#include <vector>

// The toolkit's version: the one the version blocks of installer.exe,
// cleanup.exe and firstwindow.exe give (their .rc files; a test holds them
// equal).
extern const char ToolkitVersion[]; // "1.0.0.1"

// groupId, artifactId and version of a jar built by Maven.
struct MavenCoordinates {
    std::string group, artifact, version;
};

// Reads the three keys of a META-INF/maven/<group>/<artifact>/pom.properties
// text (Java properties: "key=value" or "key: value" lines, "#" and "!"
// comments). True when all three are there and not empty.
bool readPomProperties(const std::string &text, MavenCoordinates *coordinates);

// "pkg:maven/<group>/<artifact>@<version>", each part percent-encoded where
// the package-URL rules ask for it.
std::string mavenPurl(const MavenCoordinates &coordinates);

enum SbomKind {
    SbomToolkit, // installer.exe, cleanup.exe, firstwindow.exe, TestJvm.class, TavrixStart.class
    SbomRuntime, // the runtime archive
    SbomJar,     // one of the author's jars
    SbomFile,    // the package's own TestJvm.class (of no version this toolkit can tell)
};

struct SbomComponent {
    SbomKind kind;
    std::string name;   // its name in the unpack folder
    std::string path;   // its place there, back-slash separated
    std::string sha256; // the 32-byte digest of the bytes the setup program carries
    MavenCoordinates maven; // jars: empty when the jar carries none
    // the runtime's "release" file: "" where it gives none
    std::string vendor, version, machine;
};

struct SetupSbom {
    std::string fileName;  // the setup program's file name
    std::string name, version, publisher; // --name, --version, --publisher; "" when not given
    std::string sha256;    // the setup program's 32-byte digest
    long long epoch = 0;   // seconds since 1970, UTC
    std::vector<SbomComponent> components;
};

// The digest as 64 lower-case hex digits.
std::string sbomHex(const std::string &digest);

// "urn:uuid:..." from the first 16 bytes of the digest, marked as a
// name-based UUID (version 5 and the RFC 4122 variant).
std::string sbomSerial(const std::string &digest);

// "2024-02-05T10:11:12Z".
std::string sbomTime(long long epoch);

// SOURCE_DATE_EPOCH's value: decimal seconds, 0 to 253402300799 (the last
// second of 9999). False for anything else.
bool sourceDateEpochOf(const char *value, long long *epoch);

std::string sbomJson(const SetupSbom &sbom);

#endif
