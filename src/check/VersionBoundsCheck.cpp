#include "util/text.h"

#include "check/VersionBoundsCheck.h"
#include "check/VersionPitfalls.h"
#include "package/PackageFileNames.h"
#include "jvm/find/NumericVersionRule.h"

static const char NumericRuleHint[] = "jvmVersionRule=numeric";

// The text rule and a required version: it also accepts every version that
// begins with it.
static void checkRequiredText(PackageCheck *check, const char *required, const KeyValue *requiredValue)
{
    const char *key = ControlKeys[ControlRequiredVersion];
    char witness[VersionWitnessCapacity];
    if (requiredAcceptsLonger(required, witness, sizeof witness)) {
        // where the value came from, for the message
        char where[64] = "";
        if (requiredValue && requiredValue->origin == OriginDerived)
            textFormat(where, sizeof where, " (taken from %s)", requiredValue->derivedFrom);
        else if (requiredValue && requiredValue->origin == OriginDefault)
            textCopy(where, sizeof where, " (the default)");
        addFinding(check, KindVersionRequired, QivControlFilename, requiredValue ? requiredValue->line : 0, key,
                   "%s %s%s also accepts %s: the text rule accepts every version that begins with it; "
                   "use %s to compare numbers",
                   key, required, where, witness, NumericRuleHint);
    }
}

// The text rule and a range: a minimum that rejects longer numbers, bounds
// whose parts have different numbers of digits.
static void checkRangeText(PackageCheck *check, const char *minimum, const char *maximum,
                           const KeyValue *minimumValue)
{
    const char *minimumKey = ControlKeys[ControlMinVersion];
    const char *maximumKey = ControlKeys[ControlMaxVersion];
    char witness[VersionWitnessCapacity];
    unsigned minimumLine = minimumValue ? minimumValue->line : 0;
    if (minimum[0] && minimumRejectsLonger(minimum, witness, sizeof witness))
        addFinding(check, KindVersionMinimum, QivControlFilename, minimumLine, minimumKey,
                   "%s %s rejects %s: the text rule compares characters, and %s begins below %s; use %s to "
                   "compare numbers",
                   minimumKey, minimum, witness, witness, minimum, NumericRuleHint);
    unsigned part = 0;
    if (minimum[0] && maximum[0] && boundsDigitsDiffer(minimum, maximum, &part, witness, sizeof witness)) {
        char shows[VersionWitnessCapacity + 64];
        shows[0] = '\0';
        if (witness[0])
            textFormat(shows, sizeof shows, " (%s is rejected)", witness);
        addFinding(check, KindVersionDigits, QivControlFilename, minimumLine, maximumKey,
                   "%s %s and %s %s have a different number of digits in number %u%s: the text rule compares "
                   "characters; give both bounds the same number of digits in each part, or use %s",
                   minimumKey, minimum, maximumKey, maximum, part, shows, NumericRuleHint);
    }
}

// The numeric rule's one pitfall: a bound without a number rejects every
// version.
static void checkNumericBounds(PackageCheck *check, char *const parameters[ControlKeyCount],
                               const KeyValue *const values[ControlKeyCount])
{
    static const int Bounds[] = {ControlRequiredVersion, ControlMinVersion, ControlMaxVersion};
    // with a required version the minimum and the maximum are not looked at
    unsigned used = parameters[ControlRequiredVersion][0] ? 1 : sizeof Bounds / sizeof Bounds[0];
    for (unsigned i = 0; i < used; i++) {
        const char *bound = parameters[Bounds[i]];
        const char *key = ControlKeys[Bounds[i]];
        NumericVersion version;
        readNumericVersion(bound, &version);
        if (bound[0] && version.count == 0)
            addFinding(check, KindVersionNumeric, QivControlFilename, values[Bounds[i]] ? values[Bounds[i]]->line : 0,
                       key, "%s \"%s\" holds no number: the numeric rule rejects every version", key, bound);
    }
}

void checkVersionBounds(PackageCheck *check, char *const parameters[ControlKeyCount],
                        const KeyValue *const values[ControlKeyCount], Flag numericRule)
{
    const char *required = parameters[ControlRequiredVersion];
    if (numericRule)
        checkNumericBounds(check, parameters, values);
    else if (required[0])
        checkRequiredText(check, required, values[ControlRequiredVersion]);
    else
        checkRangeText(check, parameters[ControlMinVersion], parameters[ControlMaxVersion],
                       values[ControlMinVersion]);
}
