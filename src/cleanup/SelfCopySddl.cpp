#include "cleanup/SelfCopySddl.h"

#include "util/ProtectedFolderSddl.h"

bool isSidText(const char *text)
{
    if (!text || text[0] != 'S' || text[1] != '-' || !text[2])
        return false;
    const char *c = text + 2;
    for (; *c; c++)
        if (!(*c >= '0' && *c <= '9') && *c != '-')
            return false;
    return c[-1] != '-';
}

void chooseSelfCopySddl(bool elevated, const char *userSid, SelfCopySddl *out)
{
    if (elevated) {
        textCopy(out->folder, sizeof out->folder, TAVRIX_PROTECTED_FOLDER_SDDL);
        textCopy(out->file, sizeof out->file, TAVRIX_PROTECTED_FILE_SDDL);
        return;
    }
    const char *account = isSidText(userSid) && strlen(userSid) < 200 ? userSid : "OW";
    textFormat(out->folder, sizeof out->folder, "%s(A;OICI;FA;;;%s)", TAVRIX_PROTECTED_FOLDER_SDDL, account);
    textFormat(out->file, sizeof out->file, "%s(A;;FA;;;%s)", TAVRIX_PROTECTED_FILE_SDDL, account);
}
