// The reader of the control file "qiv.control": rewrites its line ends, reads
// the control parameters into the caller's store, applies the defaults and
// normalises the launcher name. Each failure has been logged and shown by
// the time a zero flag comes back; a reader set quiet
// (setQuietMode) shows no box and logs and traces the box's text instead.
#ifndef TAVRIX_CONTROL_GETPARAMETERS_H
#define TAVRIX_CONTROL_GETPARAMETERS_H

#include "util/platform.h"

#include "control/ControlParameters.h"
#include "report/Trace.h"

class GetParameters : public Trace {
public:
    GetParameters() : hwnd(NULL) {}
    ~GetParameters() {}

    void setHwnd(HWND window) { hwnd = window; }

    // Reads "qiv.control" into the store: its name, the 19 values, the
    // defaults and the JVM search settings (defaults unless the file sets
    // them; a value not taken is traced).
    Flag getParameters(ControlParameters *parameters);

    // Rewrites the file with CR LF line ends. The new text is written beside
    // it as "__qiv.control" and replaces it in one step, so a complete control
    // file exists at every moment.
    Flag convertLineEndings(const char *filename);

    // Reads the file the store names; the values it does not set are empty.
    Flag parseParameters(ControlParameters *parameters);

    Flag verifyParameters(ControlParameters *parameters);

    void removeExtraBackSlashes(char *text);
    bool isfilenameChar(char c);

private:
    void reportFailure(const char *text);

    HWND hwnd;

    GetParameters(const GetParameters &);
    GetParameters &operator=(const GetParameters &);
};

#endif
