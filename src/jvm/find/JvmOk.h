// Is a candidate Java launcher usable? It is run once on the package's test
// class "TestJvm.class", which writes the JVM's version into "jvmGood.txt",
// and that version must meet the control file's version rule. Also finds the
// launcher under a Java home ("home\name", then "home\bin\name"), falling
// back from the old "jre" launcher names to the Java 2 names.
#ifndef TAVRIX_JVM_FIND_JVMOK_H
#define TAVRIX_JVM_FIND_JVMOK_H

#include "util/platform.h"

#include "jvm/find/JvmRequest.h"
#include "report/Trace.h"

// The test class's results file, relative to the current folder.
extern const char TestJvmResultsFilename[]; // "jvmGood.txt"

class JvmOk : public Trace {
public:
    JvmOk() : hwnd(NULL) {}
    ~JvmOk() {}

    void setHwnd(HWND window) { hwnd = window; }

    // The bounds' rule on a found version; traces "found jvm version:" and
    // "       version ok".
    Flag verifyVersion(const JvmVersionBounds *bounds, const char *version);
    // Cuts the line down to its version text (in place) and applies the rule.
    Flag testLine(char *line, const JvmVersionBounds *bounds);
    // Reads the first line of the results file and applies testLine.
    Flag checkVersion(const char *resultsFilename, const JvmVersionBounds *bounds);
    // Runs the launcher at the full path on the test class and checks the
    // version it reports against the request's bounds. Accepts without a
    // run when there is no test class. With a time-out in the request's
    // settings, a run that has not ended by then is ended (that child
    // process only) and the launcher rejected, with a line in "errors.log".
    Flag testVersion(const JvmRequest *request, const char *executablePath);
    // testVersion, but only when the file exists; a missing file is a
    // silent no.
    Flag correctVersion(const JvmRequest *request, const char *executablePath);
    // Finds and tests the request's launcher under a Java home. On success
    // the executable path (JvmExecutablePathSize bytes) holds the accepted
    // launcher and the request's command name the name accepted
    // ("java.exe" or "javaw.exe" may replace a name beginning with "jre");
    // on failure the command name is as it was on entry.
    Flag jvmCorrectVersion(const JvmRequest *request, const char *homeDirectory, char *executablePath);
    // The same for a registry entry, whose registry version must also meet
    // the rule (it is checked after the test run).
    Flag jvmCorrectVersion(const JvmRequest *request, const char *registryVersion, const char *homeDirectory,
                           char *executablePath);

private:
    // After a test run: the start failure (an error number, 0 when it ran)
    // logged, or the results file checked.
    Flag testRunEnded(int spawnError, const JvmVersionBounds *bounds);

    HWND hwnd;
};

#endif
