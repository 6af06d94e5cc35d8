// The control parameters of one reading of "qiv.control": the 19 values its
// keys assign (the opt-in "wizardResult" last), the file's own name, and the
// JVM search settings. One store owns them all. Each value's buffer is
// allocated with its entry of ControlCapacities below, and every write through the store is bounded by
// that same entry, so a buffer and its bound can never differ. The
// bootstrapper, qivcheck and tavrix-pack read the control file into it.
//
// Free of <windows.h>: builds natively for sanitizers and fuzzing.
#ifndef TAVRIX_CONTROL_CONTROLPARAMETERS_H
#define TAVRIX_CONTROL_CONTROLPARAMETERS_H

#include "util/text.h"

#include "control/ControlGrammar.h"
#include "control/JvmSearchSettings.h"

// Capacity in bytes (terminator included) of each control parameter, in the
// parameters' numbering: the one table of them.
constexpr size_t ControlCapacities[ControlParameterCount] = {
    201,  // ControlRequiredVersion
    201,  // ControlMinVersion
    201,  // ControlMaxVersion
    201,  // ControlJvmVersion
    201,  // ControlJvmType
    5001, // ControlJvmCommandName
    5000, // ControlInstallJvmFrom
    5000, // ControlPredefinedJvmInstallDir
    5001, // ControlJvmHomeDir
    5000, // ControlJvmExtraSwitches
    1000, // ControlClasspathSwitch
    5000, // ControlClasspath
    5000, // ControlInstallParameters
    5001, // ControlSystemSecurity
    5001, // ControlUserSecurity
    5001, // ControlIdentityDb
    5000, // ControlAppletUrl
    100,  // ControlSearchForJvm
    100,  // ControlWizardResult
    5001, // ControlFilenameParameter
};

class ControlParameters {
public:
    // Every value allocated with its capacity and empty; the search
    // settings at their defaults.
    ControlParameters();
    ~ControlParameters();

    // True when every buffer was allocated. A store without memory holds
    // empty values, takes no writes, and its reading fails.
    Flag ready() const { return allocated; }

    // Every key's value empty and the search settings at their defaults;
    // the file name stays.
    void forgetKeyValues();

    // The value of a parameter (0 to ControlParameterCount - 1), writable
    // up to its capacity; the rules that take all values get them in order.
    char *operator[](int parameter) const { return values[parameter]; }
    char *const *texts() const { return values; }
    static size_t capacity(int parameter) { return ControlCapacities[parameter]; }

    // Copies text into the parameter, cut to its capacity minus one. The
    // value rules (control/ControlValues.h) write through it.
    void set(int parameter, const char *text);

    char *requiredVersion() const { return values[ControlRequiredVersion]; }
    char *minVersion() const { return values[ControlMinVersion]; }
    char *maxVersion() const { return values[ControlMaxVersion]; }
    char *jvmVersion() const { return values[ControlJvmVersion]; }
    char *jvmType() const { return values[ControlJvmType]; }
    char *jvmCommandName() const { return values[ControlJvmCommandName]; }
    char *installJvmFrom() const { return values[ControlInstallJvmFrom]; }
    char *predefinedJvmInstallDir() const { return values[ControlPredefinedJvmInstallDir]; }
    char *jvmHomeDir() const { return values[ControlJvmHomeDir]; }
    char *jvmExtraSwitches() const { return values[ControlJvmExtraSwitches]; }
    char *classpathSwitch() const { return values[ControlClasspathSwitch]; }
    char *classpath() const { return values[ControlClasspath]; }
    char *installParameters() const { return values[ControlInstallParameters]; }
    char *systemSecurity() const { return values[ControlSystemSecurity]; }
    char *userSecurity() const { return values[ControlUserSecurity]; }
    char *identityDb() const { return values[ControlIdentityDb]; }
    char *appletUrl() const { return values[ControlAppletUrl]; }
    char *searchForJvm() const { return values[ControlSearchForJvm]; }
    char *wizardResult() const { return values[ControlWizardResult]; }
    char *controlFilename() const { return values[ControlFilenameParameter]; }

    // the JVM search keys of the control file
    JvmSearchSettings search;

private:
    char *values[ControlParameterCount];
    Flag allocated;
    char none; // what every value shows when memory ran out

    ControlParameters(const ControlParameters &);
    ControlParameters &operator=(const ControlParameters &);
};

#endif
