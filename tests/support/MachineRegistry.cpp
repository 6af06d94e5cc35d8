#include "MachineRegistry.h"

#include "TestSupport.h"

std::string machineValue(const std::string &key, const std::string &name)
{
    std::string data;
    if (!RegistrySandbox::readString(HKEY_LOCAL_MACHINE, key, name, &data))
        return "(absent)";
    return data;
}

std::string lowerCase(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}
