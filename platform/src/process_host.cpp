// Finding and spawning host programs (process_host.h).
#include "process_host.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "path_map.h"
#include "text_utf.h"
#include "winplat/errors.h"

// The calling process's environment, which every spawned child inherits unchanged.
extern char** environ;

namespace winplat {
namespace {

// suffix must be lower case, since only ASCII A–Z in text is folded. Example: "SETUP.EXE" matches
// u".exe".
bool EndsWithNoCase(const std::u16string& text, const char16_t* suffix)
{
    size_t n = std::char_traits<char16_t>::length(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[text.size() - n + i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

bool HasFolder(const std::u16string& program)
{
    // A drive colon counts as a folder too, so "C:tool" and "bin/tool" are both paths, not bare
    // names.
    return program.find_first_of(u"\\/:") != std::u16string::npos;
}

DWORD CheckProgramFile(const std::string& host)
{
    struct stat st;
    // stat follows symbolic links. A folder or a missing file is not found; an existing file
    // without execute permission is access denied.
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ERROR_FILE_NOT_FOUND;
    if (access(host.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

}  // namespace

bool IsWindowsProgramName(const std::u16string& program)
{
    return !HasFolder(program) && (EndsWithNoCase(program, u".exe") || EndsWithNoCase(program, u".com"));
}

DWORD FindHostProgram(const std::u16string& program, std::string* host)
{
    if (HasFolder(program)) {
        // Any mapping error, such as a bad name or a missing drive, is reported as not found.
        if (MapWindowsPath(program.c_str(), host) != ERROR_SUCCESS)
            return ERROR_FILE_NOT_FOUND;
        return CheckProgramFile(*host);
    }
    std::string name = ToUtf8(program);
    const char* path = getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    DWORD found = ERROR_FILE_NOT_FOUND;
    size_t start = 0;
    // Using <= also visits the segment after a final colon. Example: "/a::rel:" yields "/a", "",
    // "rel" and "", and only "/a" is searched.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string candidate = folder + "/" + name;
        DWORD error = CheckProgramFile(candidate);
        if (error == ERROR_SUCCESS) {
            *host = candidate;
            return ERROR_SUCCESS;
        }
        // A refused file is remembered, but a later not-found does not overwrite it. The answer is
        // therefore access denied if any folder held one that could not run.
        if (error == ERROR_ACCESS_DENIED)
            found = error;  // go on: a later folder may hold one that runs
    }
    return found;
}

DWORD SpawnHostProgram(const std::string& host, const std::vector<std::u16string>& arguments,
                       const WCHAR* current_directory, pid_t* pid)
{
    std::string folder;
    // A null or empty folder leaves the child in the caller's own working directory.
    if (current_directory && *current_directory) {
        struct stat st;
        if (MapWindowsPath(current_directory, &folder) != ERROR_SUCCESS || stat(folder.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            return ERROR_DIRECTORY;
    }
    std::vector<std::string> texts;
    // texts is filled completely before pointers into it are taken, so they cannot move.
    texts.reserve(arguments.size());
    for (const std::u16string& argument : arguments)
        texts.push_back(ToUtf8(argument));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(&text[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The child starts with no signal blocked and the usual dispositions,
    // whatever the caller's threads had set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The caller resumes as the child's exec begins, before the child has
    // let go of the descriptors it must not keep (and their share locks).
    // A pipe end closed with them tells when they have gone: its end of
    // file comes once the exec has closed every descriptor marked so.
    int gone[2] = {-1, -1};
    if (pipe2(gone, O_CLOEXEC) != 0)
        gone[0] = gone[1] = -1;
    int error = posix_spawn(pid, host.c_str(), &actions, &attributes, argv.data(), environ);
    // The parent's write end has to be closed first. Otherwise the read below could never see end
    // of file.
    if (gone[1] >= 0)
        close(gone[1]);
    if (gone[0] >= 0) {
        char byte;
        // The caller waits only after a successful spawn. Read answers 0 once the child's last
        // copy of the write end is gone, whether closed by the exec or by the child exiting. An
        // interrupted read is retried.
        if (error == 0)
            while (read(gone[0], &byte, 1) < 0 && errno == EINTR) {
            }
        close(gone[0]);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn's errno is mapped to Windows errors. Any error not listed is reported as
    // ERROR_NOT_ENOUGH_MEMORY.
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    default:
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

DWORD ExitCodeFromStatus(int status)
{
    // Example: exit(3) gives 3, and death by signal 9 gives 137. A status that shows neither exit
    // nor signal gives 1.
    if (WIFEXITED(status))
        return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<DWORD>(WTERMSIG(status));
    return 1;
}

}  // namespace winplat
