// A drive letter of the Wine prefix pointed at a scratch folder for the
// lifetime of the object, so a test can name a drive root that is safe to
// lose. Wine keeps its drives as symbolic links in the prefix's "dosdevices"
// folder; the link is made by the Linux "ln", started through Wine, and
// waited for by polling. Test code only.
#ifndef TAVRIX_TESTS_SCRATCHDRIVE_H
#define TAVRIX_TESTS_SCRATCHDRIVE_H

#include <string>

class ScratchDrive {
public:
    explicit ScratchDrive(const std::string &folder);
    ~ScratchDrive();
    bool ready() const { return driveLetter != 0; }
    char letter() const { return driveLetter; }

private:
    char driveLetter;
    std::string link; // Windows name of the link in dosdevices
};

#endif
