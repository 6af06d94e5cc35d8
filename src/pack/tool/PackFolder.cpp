/*
 * Walks a folder into lists of relative paths, resolves, makes and removes paths, reads and writes
 * whole files, and runs makensis as a child process. The walk starts in listPackageFolder, which
 * empties the result and lets listInto recurse; isStagingFolder reuses it to judge a folder by its
 * file names. Functions that hand back a path or a yes/no signal failure with "" or false, while
 * removal goes on silently. The only state kept between calls is the path a StagingFolder has to
 * remove.
 */
#include "pack/tool/PackFolder.h"

#include "pack/MakensisVersion.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

// The refusal of a link below the package folder: the link by its full path,
// where it points, and what the author can do.
static std::string linkRefusal(const std::string &full, bool toFolder)
{
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the length bounds the text; on failure the arrow is
    // left out.
    ssize_t length = readlink(full.c_str(), target, sizeof target - 1);
    std::string pointsTo = length > 0 ? " -> " + std::string(target, (size_t)length) : "";
    if (toFolder)
        return full + pointsTo + " is a symbolic link to a folder: links to folders are never packed, not even with "
                                 "--follow-links (put the folder itself there)";
    return full + pointsTo + " is a symbolic link: tavrix-pack packs no links, so that a link cannot ship a file "
                             "from elsewhere on this machine; give --follow-links to pack the files links point to";
}

// Depth first, siblings in readdir's order. A folder is listed before its content, so parents
// precede children in content->folders. After a failure, content keeps what was found so far.
static bool listInto(const std::string &root, const std::string &relative, PackLinks links,
                     PackFolderContent *content, std::string *error)
{
    std::string here = relative.empty() ? root : root + "/" + relative;
    DIR *dir = opendir(here.c_str());
    if (!dir) {
        *error = here + " does not open: " + strerror(errno);
        return false;
    }
    bool ok = true;
    while (struct dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // For relative "a" and entry "b.txt", path is "a/b.txt" and goes into the lists; full puts
        // the root in front for the system calls.
        std::string path = relative.empty() ? name : relative + "/" + name;
        std::string full = root + "/" + path;
        struct stat link, target;
        if (lstat(full.c_str(), &link) != 0) {
            *error = full + " cannot be read: " + strerror(errno);
            ok = false;
            break;
        }
        // lstat describes the link itself, stat what it leads to. A dangling link leaves
        // targetRead false and target unfilled, so target is looked at only after that test; with
        // links followed, it ends at "cannot be read" below.
        bool targetRead = stat(full.c_str(), &target) == 0;
        if (S_ISLNK(link.st_mode) && (links == PackLinksRefused || (targetRead && S_ISDIR(target.st_mode)))) {
            *error = linkRefusal(full, targetRead && S_ISDIR(target.st_mode));
            ok = false;
            break;
        }
        if (!targetRead) {
            *error = full + " cannot be read: " + strerror(errno);
            ok = false;
            break;
        }
        // Links to folders were refused above, so the recursion enters real folders only and no
        // link can lead it in a circle.
        if (S_ISDIR(link.st_mode)) {
            content->folders.push_back(path);
            if (!listInto(root, path, links, content, error)) {
                ok = false;
                break;
            }
        } else if (S_ISREG(target.st_mode)) {
            content->files.push_back(path);
        } else {
            *error = full + " is neither a file nor a folder (links to folders are not followed)";
            ok = false;
            break;
        }
    }
    // The loop leaves by break, not return, so that the handle is closed on failure too.
    closedir(dir);
    return ok;
}

bool listPackageFolder(const std::string &root, PackLinks links, PackFolderContent *content, std::string *error)
{
    *content = PackFolderContent();
    return listInto(root, "", links, content, error);
}

std::string fullPath(const std::string &path)
{
    char *resolved = realpath(path.c_str(), NULL);
    if (!resolved)
        return "";
    std::string result(resolved);
    free(resolved);
    return result;
}

bool isFolder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string existingPartOf(const std::string &path)
{
    std::string part = path;
    struct stat info;
    // With only "/a" present, "/a/b/c" is cut to "/a/b" and then to "/a". The climb ends where
    // folderOf gives back its own argument.
    while (!part.empty() && stat(part.c_str(), &info) != 0) {
        std::string above = folderOf(part);
        if (above == part)
            return "";
        part = above;
    }
    return part;
}

bool makeFolders(const std::string &path, std::string *error)
{
    if (path.empty() || isFolder(path))
        return !path.empty();
    std::string above = folderOf(path);
    if (above != path && !makeFolders(above, error))
        return false;
    // EEXIST is fine when a folder is there: for "a/b/" the recursion has already made "a/b", and
    // another process may also have been quicker.
    if (mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && isFolder(path))) {
        *error = path + " cannot be made: " + strerror(errno);
        return false;
    }
    return true;
}

bool isFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool readFileBytes(const std::string &path, std::string *bytes)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    // An empty file sets the fail bit of text, not the bad bit of in, so it reads as "" with true.
    return !in.bad();
}

bool writeFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    // Closing flushes the buffer, so a full disk shows in the test that follows.
    out.close();
    return !out.fail();
}

std::string programFolder()
{
    std::string self = fullPath("/proc/self/exe");
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

std::string makeStagingFolder()
{
    const char *temp = getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/tavrix-pack-XXXXXX";
    // mkdtemp replaces the X's in place and needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(&name[0]))
        return "";
    return std::string(&name[0]);
}

std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    // "/" and "." come back unchanged; existingPartOf and makeFolders rely on that to stop
    // climbing.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void StagingFolder::own(const std::string &path, bool keep)
{
    // The folder held before goes first, so path must not be that same folder unless it was kept.
    removeNow();
    owned = path;
    kept = keep;
}

void StagingFolder::removeNow()
{
    if (!owned.empty() && !kept)
        removeTree(owned);
    // Forgetting the path makes a second call, such as the destructor's, do nothing.
    owned.clear();
    kept = false;
}

void removeTree(const std::string &path)
{
    struct stat info;
    // lstat, so that a link is unlinked itself and its target's content stays.
    if (lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        if (DIR *dir = opendir(path.c_str())) {
            while (struct dirent *entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    removeTree(path + "/" + name);
            }
            closedir(dir);
        }
        // rmdir takes only an empty folder, hence the children first.
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

bool isStagingFolder(const std::string &path)
{
    PackFolderContent content;
    std::string error;
    if (!listPackageFolder(path, PackFileLinksFollowed, &content, &error) || !content.folders.empty())
        return false;
    for (const std::string &file : content.files) {
        // "f12" passes; "f" and "f1a" do not. An empty folder counts as a staging folder.
        bool staged = file == "manifest" || file == "icon" ||
                      (file.size() > 1 && file[0] == 'f' && file.find_first_not_of("0123456789", 1) == std::string::npos);
        if (!staged)
            return false;
    }
    return true;
}

// What "makensis -VERSION" prints, without its line end ("" when it cannot run).
static std::string makensisVersion()
{
    std::string version;
    FILE *pipe = popen("makensis -VERSION 2>/dev/null", "r");
    if (!pipe)
        return version;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        version += buffer;
    pclose(pipe);
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    return version;
}

bool runMakensis(const std::string &script, std::string *output)
{
    std::string version = makensisVersion();
    // An empty version passes here; if makensis cannot start, the child reports that in the log.
    if (!version.empty() && !makensisProtectsPluginFolder(version)) {
        *output = "makensis " + version +
                  " leaves the setup program's plug-in folder open to other users of the machine "
                  "(CVE-2023-37378): use NSIS 3.09 or later, or Debian's 3.08-3+deb12u1\n";
        return false;
    }
    std::string log = script + ".log";
    pid_t child = fork();
    if (child < 0) {
        *output = std::string("fork failed: ") + strerror(errno);
        return false;
    }
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both streams share one open file and its position, so their lines do not overwrite each
        // other.
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execlp("makensis", "makensis", "-V2", "-INPUTCHARSET", "UTF8", script.c_str(), (char *)NULL);
        // Reached only when execlp fails. stderr is the log by now if it opened, and _exit keeps
        // the child from flushing the parent's copied buffers.
        fprintf(stderr, "makensis cannot run: %s\n", strerror(errno));
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry, status would stay 0 and read as success.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    readFileBytes(log, output);
    unlink(log.c_str());
    // A child ended by a signal counts as failed, too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
