// The user-facing half of every worker object: its language, its quiet flag
// and the one error box.
#ifndef TAVRIX_REPORT_STATUS_H
#define TAVRIX_REPORT_STATUS_H

#include "util/text.h"

enum { LanguageCapacity = 1000 };

class Status {
public:
    Status();
    ~Status();

    void setQuietMode(Flag quiet) { quietMode = quiet; }
    Flag isQuietMode() const { return quietMode; }
    const char *getLanguageName() const { return language; }

    // Progress hooks: the status window's text is set once at start-up and
    // there is no progress bar, so these display nothing.
    void showStatus(const char *text) {}
    void showStatus(unsigned percentage) {}

    // The error box (system-modal, no owner), unless quiet. Before the box
    // the show file goes, so the status window steps aside.
    void showError(const char *mainText, const char *details = NULL);

private:
    Flag quietMode;
    char *language;
};

#endif
