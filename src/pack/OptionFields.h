// Command-line options that each set one text field of a settings struct,
// listed in a table of name and field: whether a name is one of them, and
// taking one (each at most once, never empty). Platform-free.
#ifndef TAVRIX_PACK_OPTIONFIELDS_H
#define TAVRIX_PACK_OPTIONFIELDS_H

#include <stddef.h>

#include <string>

template <class Settings> struct OptionField {
    const char *name;
    std::string Settings::*field;
};

template <class Settings, size_t Count>
bool isFieldOption(const OptionField<Settings> (&fields)[Count], const std::string &name)
{
    for (const OptionField<Settings> &option : fields)
        if (name == option.name)
            return true;
    return false;
}

template <class Settings, size_t Count>
bool takeFieldOption(const OptionField<Settings> (&fields)[Count], const std::string &name,
                     const std::string &value, Settings *settings, std::string *error)
{
    for (const OptionField<Settings> &option : fields) {
        if (name != option.name)
            continue;
        std::string &field = settings->*option.field;
        if (!field.empty()) {
            *error = name + " given twice";
            return false;
        }
        if (value.empty()) {
            *error = name + " needs a value";
            return false;
        }
        field = value;
        return true;
    }
    *error = "unknown option " + name;
    return false;
}

#endif
