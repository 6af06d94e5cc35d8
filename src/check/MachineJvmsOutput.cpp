#include "util/text.h"

#include "check/CheckReport.h"
#include "check/MachineJvms.h"

void machineSearchSettings(const char *searchKeys, const char *registryView, const char *versionRule,
                           JvmSearchSettings *settings)
{
    defaultJvmSearchSettings(settings);
    settings->modernKeys = strcmp(searchKeys, "modern") == 0;
    settings->bothViews = strcmp(registryView, "both") == 0;
    settings->numericRule = strcmp(versionRule, "numeric") == 0;
}

void releaseMachineJvms(MachineJvmList *list)
{
    for (unsigned i = 0; i < list->count; i++) {
        free(list->items[i].subkey);
        free(list->items[i].version);
        free(list->items[i].home);
        free(list->items[i].launcher);
    }
    free(list->items);
    memset(list, 0, sizeof *list);
}

// The product key's last part: "Java Runtime Environment" and so on.
static const char *productName(const char *productKey)
{
    const char *slash = strrchr(productKey, '\\');
    return slash ? slash + 1 : productKey;
}

static const char *verdict(const MachineSearch *search, const MachineJvm *jvm)
{
    if (!jvm->launcher[0])
        return "passed over: no launcher";
    if (!jvm->ruleAccepts)
        return search->testClass ? "rejected by the version rule (after its test run)"
                                 : "rejected by the version rule";
    return search->testClass ? "tried: the test run decides" : "taken unrun (no TestJvm.class)";
}

void writeMachineText(FILE *out, const MachineSearch *search, const MachineJvmList *list)
{
    if (!list->searched) {
        fputs("\nInstalled JVMs: only qivcheck.exe on Windows can list them\n", out);
        return;
    }
    textPrint(out, "\nInstalled JVMs in the order the search tries them (launcher %s, %s rule):\n",
              search->jvmCommandName, search->settings.numericRule ? "numeric" : "text");
    if (!list->count) {
        fputs("none: the JavaSoft keys list no JVM\n", out);
        return;
    }
    int productWidth = 3, versionWidth = 7, verdictWidth = 7;
    for (unsigned i = 0; i < list->count; i++) {
        int length = (int)strlen(productName(list->items[i].productKey));
        if (length > productWidth)
            productWidth = length;
        length = (int)strlen(list->items[i].version);
        if (length > versionWidth)
            versionWidth = length;
        length = (int)strlen(verdict(search, &list->items[i]));
        if (length > verdictWidth)
            verdictWidth = length;
    }
    int viewWidth = search->settings.bothViews ? 6 : 0;
    textPrint(out, "%3s  %-*s%s%-*s  %-*s  %-*s  %s\n", "#", viewWidth, viewWidth ? "View" : "", viewWidth ? "  " : "",
              productWidth, "Key", versionWidth, "Version", verdictWidth, "Verdict", "Launcher");
    for (unsigned i = 0; i < list->count; i++) {
        const MachineJvm *jvm = &list->items[i];
        textPrint(out, "%3u  %-*s%s%-*s  %-*s  %-*s  %s\n", i + 1, viewWidth, viewWidth ? jvm->view : "",
                  viewWidth ? "  " : "", productWidth, productName(jvm->productKey), versionWidth, jvm->version,
                  verdictWidth, verdict(search, jvm), jvm->launcher[0] ? jvm->launcher : "-");
    }
}

void writeMachineJson(FILE *out, const MachineSearch *search, const MachineJvmList *list)
{
    textPrint(out, ",\"machineSearched\":%s,\"jvms\":[", list->searched ? "true" : "false");
    for (unsigned i = 0; i < list->count; i++) {
        const MachineJvm *jvm = &list->items[i];
        fputs(i ? ",{\"key\":" : "{\"key\":", out);
        writeJsonString(out, jvm->productKey);
        fputs(",\"view\":", out);
        writeJsonString(out, jvm->view);
        fputs(",\"subkey\":", out);
        writeJsonString(out, jvm->subkey);
        fputs(",\"version\":", out);
        writeJsonString(out, jvm->version);
        fputs(",\"home\":", out);
        writeJsonString(out, jvm->home);
        fputs(",\"launcher\":", out);
        writeJsonString(out, jvm->launcher);
        textPrint(out, ",\"ruleAccepts\":%s,\"verdict\":", jvm->ruleAccepts ? "true" : "false");
        writeJsonString(out, verdict(search, jvm));
        fputc('}', out);
    }
    fputc(']', out);
}
