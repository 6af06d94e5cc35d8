#include "util/text.h"

#include "control/ControlParameters.h"

ControlParameters::ControlParameters() : allocated(1), none('\0')
{
    defaultJvmSearchSettings(&search);
    for (int i = 0; i < ControlParameterCount; i++) {
        values[i] = (char *)calloc(ControlCapacities[i], 1);
        if (!values[i])
            allocated = 0;
    }
    if (allocated)
        return;
    for (int i = 0; i < ControlParameterCount; i++) {
        free(values[i]);
        values[i] = &none;
    }
}

ControlParameters::~ControlParameters()
{
    if (!allocated)
        return;
    for (int i = 0; i < ControlParameterCount; i++)
        free(values[i]);
}

void ControlParameters::forgetKeyValues()
{
    defaultJvmSearchSettings(&search);
    if (!allocated)
        return;
    for (int i = 0; i < ControlKeyCount; i++)
        values[i][0] = '\0';
}

void ControlParameters::set(int parameter, const char *text)
{
    if (allocated && parameter >= 0 && parameter < ControlParameterCount)
        textCopy(values[parameter], ControlCapacities[parameter], text);
}
