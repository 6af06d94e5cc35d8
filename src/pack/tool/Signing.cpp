#include "pack/tool/Signing.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "pack/tool/PackFolder.h"

bool prepareSigning(const SignOptions &options, const std::string &description, SignSettings *settings,
                    std::string *error)
{
    SignSettings result;
    result.options = options;
    result.description = description;
    if (!checkSignOptions(options, &result.way, error))
        return false;
    struct Named {
        const char *option;
        const std::string &file;
    } files[] = {{"--sign-pkcs12", options.pkcs12},
                 {"--sign-pkcs11-module", options.pkcs11Module},
                 {"--sign-cert", options.cert},
                 {"--sign-password-file", options.passwordFile}};
    for (const Named &named : files) {
        if (!named.file.empty() && !isFile(named.file)) {
            *error = std::string(named.option) + " " + named.file + ": no such file";
            return false;
        }
    }
    if (result.way == SignPkcs12 || result.way == SignPkcs11) {
        const char *variable = getenv(SignPasswordVariable);
        if (!options.passwordFile.empty()) {
            std::string bytes;
            if (!readFileBytes(options.passwordFile, &bytes)) {
                *error = "--sign-password-file " + options.passwordFile + " does not read";
                return false;
            }
            result.password = passwordFromFile(bytes);
            result.hasPassword = true;
        } else if (variable) {
            result.password = variable;
            result.hasPassword = true;
        }
        if (result.hasPassword && result.password.find('\n') != std::string::npos) {
            *error = "the signing password is more than one line";
            return false;
        }
    }
    // no program started from here on (makensis, a signing command) inherits it
    unsetenv(SignPasswordVariable);
    *settings = result;
    return true;
}

// Runs a program (argv[0] looked up in PATH) or, with shellLine set, /bin/sh
// -c shellLine. input goes to its standard input (none: /dev/null); its
// output is kept in output when output is given, else it goes to this
// program's own streams. Returns its exit code, 127 when it could not run,
// -1 when it was ended by a signal.
static int runSigner(const std::vector<std::string> &argv, const std::string *input, std::string *output)
{
    int outFd = -1;
    if (output) {
        // an unnamed file for the signer's messages (a pipe could fill up)
        const char *temp = getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/tavrix-sign-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        outFd = mkstemp(&name[0]);
        if (outFd < 0)
            return 127;
        unlink(&name[0]);
    }
    int inPipe[2] = {-1, -1};
    if (input && pipe(inPipe) != 0) {
        if (outFd >= 0)
            close(outFd);
        return 127;
    }
    pid_t child = fork();
    if (child < 0) {
        for (int fd : {inPipe[0], inPipe[1], outFd})
            if (fd >= 0)
                close(fd);
        return 127;
    }
    if (child == 0) {
        if (input) {
            dup2(inPipe[0], 0);
            close(inPipe[0]);
            close(inPipe[1]);
        } else {
            int none = open("/dev/null", O_RDONLY);
            if (none >= 0) {
                dup2(none, 0);
                close(none);
            }
        }
        if (outFd >= 0) {
            dup2(outFd, 1);
            dup2(outFd, 2);
            close(outFd);
        }
        std::vector<char *> args;
        for (const std::string &arg : argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(NULL);
        execvp(args[0], &args[0]);
        fprintf(stderr, "%s cannot run: %s\n", args[0], strerror(errno));
        _exit(127);
    }
    if (input) {
        close(inPipe[0]);
        void (*previous)(int) = signal(SIGPIPE, SIG_IGN); // a signer that does not read must not end us
        size_t written = 0;
        while (written < input->size()) {
            ssize_t n = write(inPipe[1], input->data() + written, input->size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += (size_t)n;
        }
        close(inPipe[1]);
        signal(SIGPIPE, previous);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (outFd >= 0) {
        output->clear();
        lseek(outFd, 0, SEEK_SET);
        char buffer[4096];
        ssize_t n;
        while ((n = read(outFd, buffer, sizeof buffer)) > 0)
            output->append(buffer, (size_t)n);
        close(outFd);
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

// the signer's messages without the password, should it ever echo it
static std::string withoutPassword(const SignSettings &settings, std::string text)
{
    if (!settings.password.empty())
        for (size_t at; (at = text.find(settings.password)) != std::string::npos;)
            text.replace(at, settings.password.size(), "(password)");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

static bool osslsigncode(const SignSettings &settings, const std::vector<std::string> &arguments,
                         const std::string &what, const std::string &signedCopy, std::string *error)
{
    std::vector<std::string> argv = {"osslsigncode"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string output;
    bool withPassword = arguments[0] == "sign" && settings.hasPassword;
    int code = runSigner(argv, withPassword ? &settings.password : NULL, &output);
    if (code == 127 && output.find("cannot run") != std::string::npos) {
        *error = "osslsigncode cannot run: install Debian's osslsigncode package (apt-get install osslsigncode)";
    } else if (code != 0 || !isFile(signedCopy)) {
        *error = what + " was not signed: osslsigncode " + arguments[0] + " failed:\n" +
                 withoutPassword(settings, output);
    } else {
        return true;
    }
    unlink(signedCopy.c_str());
    return false;
}

bool signFile(const SignSettings &settings, const std::string &path, std::string *error, const std::string &label)
{
    if (settings.way == SignNone)
        return true;
    std::string what = label.empty() ? nameOf(path) : label;
    std::string copy = path + ".signed";
    unlink(copy.c_str());
    if (settings.way == SignCommand) {
        int code = runSigner({"/bin/sh", "-c", signCommandLine(settings.options.command, path)}, NULL, NULL);
        if (code != 0) {
            *error = what + " was not signed: the signing command " +
                     (code < 0 ? std::string("was ended by a signal") : "ended with exit code " + std::to_string(code));
            return false;
        }
        std::string bytes;
        if (!readFileBytes(path, &bytes) || peCertificateTableSize(bytes) == 0) {
            *error = what + " was not signed: the signing command ended with 0 but left no signature in the file";
            return false;
        }
        if (settings.options.timestamp.empty())
            return true;
        if (!osslsigncode(settings, osslsigncodeTimestampArguments(settings.options, path, copy), what, copy, error))
            return false;
    } else {
        std::vector<std::string> arguments =
            osslsigncodeSignArguments(settings.options, settings.way, settings.hasPassword, settings.description, path, copy);
        if (!osslsigncode(settings, arguments, what, copy, error))
            return false;
    }
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        chmod(copy.c_str(), info.st_mode & 07777);
    if (rename(copy.c_str(), path.c_str()) != 0) {
        *error = what + " was signed, but the signed copy cannot replace it: " + strerror(errno);
        unlink(copy.c_str());
        return false;
    }
    return true;
}

bool signFiles(const SignSettings &settings, const std::vector<SignTarget> &targets, std::string *error)
{
    for (const SignTarget &target : targets)
        if (!signFile(settings, target.path, error, target.label))
            return false;
    return true;
}
