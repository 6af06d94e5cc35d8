#include "util/platform.h"

#include "jvm/install/RuntimeProgress.h"

#include "launch/ManifestEntry.h"
#include "report/ProgressBar.h"
#include "report/ProgressRule.h"
#include "util/FolderBytes.h"
#include "util/wide.h"

enum { RuntimeProgressPeriod = 100 }; // milliseconds between two looks

unsigned long long manifestRecordedRuntimeBytes(const char *manifestPath)
{
    FILE *manifest = manifestPath ? fopen(manifestPath, "rt") : NULL;
    if (!manifest)
        return 0;
    unsigned long long bytes = 0;
    char line[ManifestLineCapacity];
    // the main section ends at the first empty line; the entries follow
    while (fgets(line, sizeof line, manifest)) {
        textTrimLineEnd(line);
        if (!line[0] || manifestRuntimeBytes(line, &bytes))
            break;
    }
    fclose(manifest);
    return bytes;
}

static void postBar(const RuntimeProgress *progress, unsigned permille)
{
    PostMessageA(progress->dialog, StatusBarMessage, (WPARAM)permille, 0);
}

static unsigned __stdcall watchRuntime(void *argument)
{
    const RuntimeProgress *progress = (const RuntimeProgress *)argument;
    unsigned shown = 0;
    for (;;) {
        // one last look once the archive has ended, so the bar shows where it got
        bool ending = WaitForSingleObject(progress->stop, RuntimeProgressPeriod) != WAIT_TIMEOUT;
        unsigned long long now = bytesInFolderTree(progress->folder);
        unsigned long long written = now > progress->before ? now - progress->before : 0;
        unsigned permille = progressPermille(written, progress->total);
        if (permille > shown) { // the bar only goes forward: no message for less
            shown = permille;
            postBar(progress, permille);
        }
        if (ending)
            return 0;
    }
}

bool startRuntimeProgress(RuntimeProgress *progress, HWND dialog, const char *folder, unsigned long long total)
{
    memset(progress, 0, sizeof *progress);
    if (!dialog || !IsWindow(dialog) || total == 0 || !folder || !folder[0])
        return false;
    progress->dialog = dialog;
    progress->total = total;
    progress->folder = wideFromText(folder, CP_ACP);
    progress->stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (progress->folder && progress->stop) {
        progress->before = bytesInFolderTree(progress->folder);
        postBar(progress, 0);
        progress->thread = (HANDLE)_beginthreadex(NULL, 0, watchRuntime, progress, 0, NULL);
    }
    if (!progress->thread) {
        if (progress->stop)
            CloseHandle(progress->stop);
        free(progress->folder);
        postBar(progress, ProgressBarGone);
        memset(progress, 0, sizeof *progress);
        return false;
    }
    return true;
}

void stopRuntimeProgress(RuntimeProgress *progress)
{
    if (!progress->thread)
        return;
    SetEvent(progress->stop);
    WaitForSingleObject(progress->thread, INFINITE);
    CloseHandle(progress->thread);
    CloseHandle(progress->stop);
    free(progress->folder);
    postBar(progress, ProgressBarGone);
    memset(progress, 0, sizeof *progress);
}
