// Benchmark of the file utilities, run under Wine by scripts/bench. Prints,
// from one run on the same machine and disk:
//  - copyFile against CopyFileA on a 256 MB file (throughput ratio),
//  - the heap the copy itself holds at its peak, and the process's peak
//    working set growth during the first copy,
//  - delDirTree against a recursive SHFileOperationA delete on 5,000 files
//    in one folder and on a JRE-like tree (40 folders, 3,000 files),
//  - delDirTree on 1,000 and on 4,000 files in one folder (growth), beside
//    the platform's own growth for deleting the same files by name.
// Options: --rounds N (timing rounds per contender, default 3),
//          --copy-mb N (size of the copied file, default 256),
//          --restart-walk (also time a walk that restarts its search after
//          every deleted file, for comparison).
#include <windows.h>
#include <direct.h>
#include <io.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "util/fileutil.h"

// ---- heap held by the code under measurement ---------------------------
// The program is linked with --wrap=malloc/free: while counting is on, every
// block is recorded with its size, and the peak of the bytes held is kept.
extern "C" void *__real_malloc(size_t size);
extern "C" void __real_free(void *block);

namespace {
bool counting = false;
struct Block {
    void *address;
    size_t size;
};
// A fixed array, because recording a block must not itself allocate: that would come back into
// __wrap_malloc. The address NULL marks a free slot.
Block liveBlocks[256];
size_t heldBytes = 0, peakHeldBytes = 0, blockCount = 0;
} // namespace

// The linker sends calls of malloc here and __real_malloc to the runtime's own. A block that finds
// no free slot is still added to heldBytes, but its release cannot be matched later, so with more
// than 256 live blocks the peak can only come out too high, not too low.
extern "C" void *__wrap_malloc(size_t size)
{
    void *block = __real_malloc(size);
    if (counting && block) {
        for (Block &b : liveBlocks)
            if (!b.address) {
                b.address = block;
                b.size = size;
                break;
            }
        heldBytes += size;
        blockCount++;
        peakHeldBytes = std::max(peakHeldBytes, heldBytes);
    }
    return block;
}

// free is not told a size, so the size comes from the slot that __wrap_malloc filled. A block
// allocated before counting began is in no slot and is released without changing heldBytes, which
// keeps the unsigned count from going below zero.
extern "C" void __wrap_free(void *block)
{
    if (counting && block)
        for (Block &b : liveBlocks)
            if (b.address == block) {
                heldBytes -= b.size;
                b.address = NULL;
                break;
            }
    __real_free(block);
}

namespace {

// Seconds from an arbitrary start, so only the difference of two calls means anything. The
// counter's frequency is fixed while the system runs and is asked for once.
double now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart / (double)frequency.QuadPart;
}

PROCESS_MEMORY_COUNTERS memoryNow()
{
    PROCESS_MEMORY_COUNTERS counters;
    memset(&counters, 0, sizeof counters);
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// Creates the file or empties an existing one, and reports a short write as a failure too. The
// size goes through a DWORD, so it must stay below 4 GB; the callers here pass 256 bytes.
bool writeFile(const std::string &path, const char *data, size_t size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, data, (DWORD)size, &written, NULL);
    CloseHandle(file);
    return ok && written == size;
}

bool makeBigFile(const std::string &path, long long size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The content comes from a generator with a fixed seed, so every run copies the same bytes. It
    // is written in blocks of 64 KB: the default 256 MB takes 4,096 of them.
    std::vector<char> block(1 << 16);
    unsigned value = 12345;
    for (char &c : block)
        c = (char)((value = value * 1103515245u + 12345u) >> 24);
    bool ok = true;
    for (long long done = 0; ok && done < size; done += (long long)block.size()) {
        block[0] = (char)(done >> 16); // no two blocks alike
        // Cuts the last block to what is left, so the file gets exactly the size asked for even
        // when that is no multiple of 64 KB.
        DWORD count = (DWORD)std::min<long long>((long long)block.size(), size - done), written = 0;
        ok = WriteFile(file, block.data(), count, &written, NULL) && written == count;
    }
    CloseHandle(file);
    return ok;
}

// Gives -1 when the file cannot be queried, which no expected size equals, so callers can compare
// without a separate check. The high half counts units of 4 GB: high 1 and low 0 make
// 4,294,967,296.
long long fileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// Compares in steps of 1 MB. Files of different length differ in the count read at the latest
// where the shorter one ends; when both give 0 bytes together, everything before was equal and the
// answer stays true. A file that does not open makes it false.
bool sameContent(const std::string &a, const std::string &b)
{
    FILE *fa = fopen(a.c_str(), "rb"), *fb = fopen(b.c_str(), "rb");
    bool same = fa && fb;
    std::vector<char> ba(1 << 20), bb(1 << 20);
    while (same) {
        size_t na = fread(ba.data(), 1, ba.size(), fa), nb = fread(bb.data(), 1, bb.size(), fb);
        same = na == nb && memcmp(ba.data(), bb.data(), na) == 0;
        if (na == 0)
            break;
    }
    if (fa)
        fclose(fa);
    if (fb)
        fclose(fb);
    return same;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty, which main
// ensures by running at least one round. Three values give the middle one, index 1; two values
// also give index 1, the larger.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// ---- trees ---------------------------------------------------------------
std::string fileBody(256, 'j');

// Fails if the folder exists already, so a tree left over from an earlier deletion is noticed
// instead of being mixed into the next timing. The names file0.class, file1.class and so on are
// built again in main for the deletion by known names, and both places must agree.
bool makeFlatFolder(const std::string &folder, int files)
{
    if (!CreateDirectoryA(folder.c_str(), NULL))
        return false;
    for (int i = 0; i < files; i++)
        if (!writeFile(folder + "\\file" + std::to_string(i) + ".class", fileBody.data(), fileBody.size()))
            return false;
    return true;
}

// The shape of an unpacked JRE: bin with the launcher folders, lib with its
// sub-folders, and the time-zone folders under lib\zi that hold most files.
bool makeJreTree(const std::string &root, int *folders, int *files)
{
    std::vector<std::string> names = {"", "bin", "bin\\client", "bin\\server", "lib", "lib\\ext",
                                      "lib\\security", "lib\\fonts", "lib\\images", "lib\\images\\cursors",
                                      "lib\\audio", "lib\\cmm", "lib\\im", "lib\\i386", "lib\\zi"};
    const char *zones[] = {"Africa", "America", "America\\Argentina", "America\\Indiana", "America\\Kentucky",
                           "America\\North_Dakota", "Antarctica", "Asia", "Atlantic", "Australia", "Etc",
                           "Europe", "Indian", "Pacific", "SystemV", "Arctic", "Brazil", "Canada", "Chile",
                           "Mexico", "US", "Mideast", "Greenwich", "Jamaica", "Cuba"};
    for (const char *zone : zones)
        names.push_back(std::string("lib\\zi\\") + zone);
    *folders = (int)names.size();
    *files = 0;
    // CreateDirectoryA makes only the last part of a path, so names must list every parent before
    // its children, as lib before lib\zi and America before America\Indiana.
    for (const std::string &name : names)
        if (!CreateDirectoryA((name.empty() ? root : root + "\\" + name).c_str(), NULL))
            return false;
    // 3,000 files: a few per folder, the rest spread over the time zones
    int perFolder = 20;
    // 15 folders and 25 zones make 40 names, so 3,000 - 20 * 40 leaves 2,200 files for the zones.
    int rest = 3000 - perFolder * (int)names.size();
    int zoneCount = (int)(sizeof zones / sizeof zones[0]);
    for (size_t f = 0; f < names.size(); f++) {
        int count = perFolder;
        // The zones are the last zoneCount names. Each gets 2,200 / 25 = 88 files more, 108 in
        // all, and any remainder would go one by one to the first zones. Together: 15 * 20 + 25 *
        // 108 = 3,000.
        if (f >= names.size() - zoneCount)
            count += rest / zoneCount + ((int)(f - (names.size() - zoneCount)) < rest % zoneCount ? 1 : 0);
        std::string folder = names[f].empty() ? root : root + "\\" + names[f];
        for (int i = 0; i < count; i++) {
            if (!writeFile(folder + "\\entry" + std::to_string(i) + ".dat", fileBody.data(), fileBody.size()))
                return false;
            ++*files;
        }
    }
    return true;
}

bool shellDelete(const std::string &folder)
{
    // pFrom is a list of names ended by an empty one, so it needs two terminators: one is pushed
    // here and c_str() supplies the other.
    std::string from = folder;
    from.push_back('\0'); // double terminator
    SHFILEOPSTRUCTA operation;
    memset(&operation, 0, sizeof operation);
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // No dialog may wait for an answer during a timing. FOF_ALLOWUNDO is left out, so the files
    // are deleted and not moved to the recycle bin.
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    // The call can return 0 although the operation was aborted, so both are checked.
    return SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted;
}

// A walk that ends its search after every deleted file and starts it again
// from the first entry (for comparison only).
bool restartWalkDelete(const std::string &folder)
{
    // The search pattern is relative, so each level enters its folder first and goes back to the
    // previous one at the end. The caller's open search then continues in the folder it expects.
    // Deleting and descending use full paths.
    char previous[5000];
    if (!_getcwd(previous, sizeof previous) || _chdir(folder.c_str()) != 0)
        return false;
    bool result = true;
    struct _finddata_t entry;
    intptr_t search = _findfirst("*.*", &entry);
    while (result && search != -1) {
        std::string name = entry.name;
        if (name != "." && name != "..") {
            std::string full = folder + "\\" + name;
            if (entry.attrib & _A_SUBDIR) {
                result = restartWalkDelete(full);
            } else {
                // The new search has already filled entry with its first result, so continue skips
                // _findnext, which would pass over that entry. When nothing is found, search is -1
                // and the loop ends.
                _findclose(search);
                result = remove(full.c_str()) == 0;
                search = _findfirst("*.*", &entry);
                continue;
            }
        }
        if (_findnext(search, &entry) != 0)
            break;
    }
    if (search != -1)
        _findclose(search);
    // A process cannot remove its own current folder, so it has to leave before _rmdir.
    _chdir(previous);
    _rmdir(folder.c_str());
    return result;
}

typedef bool (*TreeMaker)(const std::string &);

struct DeleteTiming {
    double seconds;
    bool ok;
};

// Only the remover's call is timed. The check that the folder is really gone comes after the clock
// has stopped, and it turns a remover that claims success but leaves the folder behind into a
// failure.
DeleteTiming timeDelete(const std::string &folder, bool (*remover)(const std::string &))
{
    double start = now();
    bool ok = remover(folder);
    double seconds = now() - start;
    return {seconds, ok && GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES};
}

// Gives delDirTree the signature that timeDelete expects, so it is timed through the same path as
// shellDelete and restartWalkDelete.
bool delDirTreeRemover(const std::string &folder)
{
    return delDirTree(folder.c_str()) != 0;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 3;
    long long copyMb = 256;
    bool withRestartWalk = false;
    for (int i = 1; i < argc; i++) {
        // A value that is no number reads as 0 and is raised to 1, so there is always a round to
        // take a median of and a file to copy. An option that lacks its value, like an unknown
        // one, is ignored.
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--copy-mb") && i + 1 < argc)
            copyMb = std::max(1, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--restart-walk"))
            withRestartWalk = true;
    }

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id gives each run a folder of its own. A folder of that name that exists already
    // ends the run here.
    std::string work = std::string(temp) + "tavrix-bench-" + std::to_string(GetCurrentProcessId());
    if (!CreateDirectoryA(work.c_str(), NULL)) {
        printf("cannot create %s\n", work.c_str());
        return 2;
    }
    memoryNow(); // the first answer of Wine's counters is not reliable
    bool allMet = true;
    printf("bench_fileutil: work folder %s, %d rounds per contender, median times\n", work.c_str(), rounds);

    // ---- copy ----------------------------------------------------------
    std::string source = work + "\\source.bin", copy = work + "\\copy.bin", shellCopy = work + "\\copya.bin";
    long long copyBytes = copyMb << 20;
    if (!makeBigFile(source, copyBytes)) {
        printf("cannot create the %lld MB source\n", copyMb);
        return 2;
    }
    {
        // memory: the first copy of the process, counted
        PROCESS_MEMORY_COUNTERS before = memoryNow();
        // Counting covers the call of copyFile alone, so the strings and vectors of the benchmark
        // itself stay out of the figures.
        heldBytes = peakHeldBytes = blockCount = 0;
        counting = true;
        Flag copied = copyFile(source.c_str(), copy.c_str());
        counting = false;
        // Read before the check of the content: sameContent holds two buffers of 1 MB, which would
        // raise the peak working set and be blamed on the copy. The peak never falls, so this only
        // works for the first copy; a later one could hide below the peak already reached.
        PROCESS_MEMORY_COUNTERS after = memoryNow();
        bool verified = copied && fileSize(copy) == copyBytes && sameContent(source, copy);
        long long workingSetGrowth = (long long)after.PeakWorkingSetSize - (long long)before.PeakWorkingSetSize;
        bool met = verified && peakHeldBytes < (1u << 20) && workingSetGrowth < (1 << 20);
        allMet = allMet && met;
        printf("copy memory: heap held by copyFile at its peak %zu bytes in %zu blocks (counted through "
               "wrapped malloc/free; copyFile opens its streams unbuffered, so the runtime adds no buffer); "
               "process peak "
               "working set grew by %lld KB during the copy (%zu KB before) -> %s (target < 1 MB)%s\n",
               peakHeldBytes, blockCount, workingSetGrowth / 1024, (size_t)before.PeakWorkingSetSize / 1024,
               verified ? verdict(met) : "MISSED", verified ? "" : " [copy wrong]");
    }
    std::vector<double> ours, theirs;
    bool copiesOk = true;
    for (int r = 0; r < rounds; r++) {
        // The old copy goes before the clock starts, so each round creates a new file and neither
        // contender is timed replacing one.
        DeleteFileA(copy.c_str());
        double start = now();
        // The copy stands before && so that it still runs after an earlier failure; otherwise
        // later rounds would time nothing.
        copiesOk = copyFile(source.c_str(), copy.c_str()) && copiesOk;
        ours.push_back(now() - start);
        DeleteFileA(shellCopy.c_str());
        start = now();
        copiesOk = CopyFileA(source.c_str(), shellCopy.c_str(), FALSE) && copiesOk;
        theirs.push_back(now() - start);
    }
    copiesOk = copiesOk && fileSize(copy) == copyBytes && fileSize(shellCopy) == copyBytes;
    {
        double mb = (double)copyBytes / (1 << 20);
        // Rates, so a higher ratio is better: 256 MB in 2.0 s is 128 MB/s, against 1.9 s and about
        // 135 MB/s the ratio is 0.95, and the target is met. A failed or short copy misses it
        // whatever the speed.
        double ourRate = mb / median(ours), theirRate = mb / median(theirs);
        double ratio = ourRate / theirRate;
        bool met = copiesOk && ratio >= 0.9;
        allMet = allMet && met;
        printf("copy %lld MB: copyFile %.0f MB/s (%.2f s), CopyFileA %.0f MB/s (%.2f s), ratio %.2f -> %s "
               "(target >= 0.9)%s\n",
               copyMb, ourRate, median(ours), theirRate, median(theirs), ratio, verdict(met),
               copiesOk ? "" : " [a copy failed]");
    }
    DeleteFileA(copy.c_str());
    DeleteFileA(shellCopy.c_str());
    DeleteFileA(source.c_str());

    // ---- tree deletion against the shell -------------------------------
    struct TreeCase {
        const char *label;
        bool jre;
        int files;
    } trees[] = {{"5,000 files in one folder", false, 5000}, {"JRE-like tree", true, 3000}};
    for (const TreeCase &t : trees) {
        std::vector<double> mine, shell;
        bool ok = true;
        // Values for the flat folder; makeJreTree overwrites both with what it really made, and
        // the report prints them.
        int folders = 1, files = t.files;
        for (int r = 0; r < rounds; r++) {
            // Two equal trees, both complete before the first timing, so each contender deletes
            // one of its own in every round.
            std::string a = work + "\\treeA", b = work + "\\treeB";
            bool made = t.jre ? makeJreTree(a, &folders, &files) && makeJreTree(b, &folders, &files)
                              : makeFlatFolder(a, t.files) && makeFlatFolder(b, t.files);
            if (!made) {
                printf("cannot create the trees\n");
                return 2;
            }
            // alternate which goes first
            DeleteTiming x, y;
            if (r % 2 == 0) {
                x = timeDelete(a, delDirTreeRemover);
                y = timeDelete(b, shellDelete);
            } else {
                y = timeDelete(b, shellDelete);
                x = timeDelete(a, delDirTreeRemover);
            }
            mine.push_back(x.seconds);
            shell.push_back(y.seconds);
            ok = ok && x.ok && y.ok;
        }
        // Times, not rates, so here a lower ratio is better: 0.30 s against 0.25 s gives 1.2 and
        // meets the target.
        double ratio = median(mine) / median(shell);
        bool met = ok && ratio <= 1.5;
        allMet = allMet && met;
        printf("delete %s (%d folders, %d files): delDirTree %.3f s, SHFileOperationA %.3f s, ratio %.2f -> %s "
               "(target <= 1.5)%s\n",
               t.label, folders, files, median(mine), median(shell), ratio, verdict(met),
               ok ? "" : " [a deletion left something]");
    }

    // ---- growth ---------------------------------------------------------
    // The machine's load drifts over minutes, so the two sizes alternate and
    // each keeps its best round. Deleting the same files by their known
    // names, without any search, shows what the platform itself adds.
    {
        const int sizes[2] = {1000, 4000};
        // Start values far above any real time, so the first round replaces them.
        double best[2] = {1e9, 1e9}, bestByName[2] = {1e9, 1e9};
        bool ok = true;
        std::string folder = work + "\\flat";
        for (int r = 0; r < rounds; r++) {
            for (int s = 0; s < 2; s++) {
                if (!makeFlatFolder(folder, sizes[s]))
                    return 2;
                DeleteTiming timing = timeDelete(folder, delDirTreeRemover);
                best[s] = std::min(best[s], timing.seconds);
                ok = ok && timing.ok;

                if (!makeFlatFolder(folder, sizes[s]))
                    return 2;
                // The removal of the emptied folder is timed as well, because delDirTree's time
                // includes it too.
                double start = now();
                for (int i = 0; i < sizes[s]; i++)
                    DeleteFileA((folder + "\\file" + std::to_string(i) + ".class").c_str());
                RemoveDirectoryA(folder.c_str());
                bestByName[s] = std::min(bestByName[s], now() - start);
            }
        }
        // Four times the files should take about four times as long if the cost per file is
        // constant, and sixteen times if every file costs a pass over the rest. The limit of 6
        // leaves room for noise: 0.10 s to 0.45 s is 4.5 and passes.
        double growth = best[1] / best[0];
        bool met = ok && growth < 6.0;
        allMet = allMet && met;
        // Seconds for 1,000 files are the same number as milliseconds for one, so best[0] is
        // printed as it is and best[1] is divided by 4: 0.6 s for 4,000 files is 0.15 ms a file.
        printf("delDirTree growth, 1,000 -> 4,000 files in one folder (best of %d alternating rounds): %.3f s -> "
               "%.3f s (%.2f -> %.2f ms a file), x%.1f -> %s (target about 4, not 16)%s\n",
               rounds, best[0], best[1], best[0], best[1] / 4, growth, verdict(met),
               ok ? "" : " [a deletion left something]");
        printf("platform baseline, DeleteFileA by known names on the same folders: %.3f s -> %.3f s, x%.1f\n",
               bestByName[0], bestByName[1], bestByName[1] / bestByName[0]);
        // Information only, like the baseline above: neither changes allMet.
        if (withRestartWalk) {
            double restart[2];
            for (int s = 0; s < 2; s++) {
                if (!makeFlatFolder(folder, sizes[s]))
                    return 2;
                restart[s] = timeDelete(folder, restartWalkDelete).seconds;
            }
            printf("for comparison, a walk restarting its search after every file (one round): %.3f s -> %.3f s, "
                   "x%.1f\n",
                   restart[0], restart[1], restart[1] / restart[0]);
        }
    }

    // Removes the work folder only when it is empty, so whatever a failed deletion left behind
    // stays there to be looked at.
    RemoveDirectoryA(work.c_str());
    printf("bench_fileutil: %s\n", allMet ? "all targets met" : "a target was MISSED");
    // A missed target still ends with 0, and scripts have to read the last line for the verdict.
    // The value 2 means that a folder or file for the measurement could not be made.
    return 0;
}
