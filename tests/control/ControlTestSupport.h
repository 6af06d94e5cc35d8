// The 19 control parameters in the reader's own store, and the texts of log
// lines without their time stamps. Test code only.
#ifndef TAVRIX_TESTS_CONTROL_CONTROLTESTSUPPORT_H
#define TAVRIX_TESTS_CONTROL_CONTROLTESTSUPPORT_H

#include "control/ControlGrammar.h"
#include "control/ControlParameters.h"
#include "control/GetParameters.h"

#include <string>
#include <vector>

// The reader's store of control parameters, as the bootstrapper holds it.
class ControlBuffers {
public:
    ControlBuffers();
    // every value holds text (cut to fit)
    void fill(const std::string &text);
    char *operator[](int parameter) { return store[parameter]; }
    std::string value(int parameter) const { return std::string(store[parameter]); }
    // every value ends inside its capacity: a write past a buffer's end
    // leaves a longer text behind (the native build under AddressSanitizer
    // catches any byte past it)
    bool guardsIntact() const;

    // searchSettings, when given, receives the store's JVM search settings
    Flag getParameters(GetParameters &reader, JvmSearchSettings *searchSettings = nullptr);
    Flag parseParameters(GetParameters &reader);

    ControlParameters store;
};

// The texts of a log file's lines, each without its 24-character stamp and
// the blank after it.
std::vector<std::string> logTexts(const std::string &path);

#endif
