/*
 * Runs other processes for tests. RunCommand collects a shell command's whole standard output
 * through popen. StartChildTest starts this test program again, filtered to one test, and passes
 * the platform root, a mode and an id in environment variables. The child calls ShareParentRoot to
 * read them back and point WINPLAT_ROOT at the parent's root. The parent then collects the child's
 * exit code with WaitForChild.
 */
#include "tests/support/child_process.h"

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <string.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace vtest {

std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    // Reads 4096 bytes at a time until fread returns 0, so output of any length is gathered before
    // pclose waits for the command.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

pid_t StartChildTest(const std::string& test_name, const std::string& mode, int id)
{
    const char* root = getenv("WINPLAT_ROOT");
    if (!root)
        return -1;
    // These setenv calls change this process's own environment, and the child gets them through
    // the copy of environ built below.
    setenv("VTEST_PARENT_ROOT", root, 1);
    setenv("VTEST_CHILD_MODE", mode.c_str(), 1);
    setenv("VTEST_CHILD_ID", std::to_string(id).c_str(), 1);
    char self[4096];
    // readlink writes no terminator, so one byte of the buffer is kept free for the 0 stored after
    // the answered length.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    self[length] = 0;
    std::string filter = "--gtest_filter=" + test_name;
    char also[] = "--gtest_also_run_disabled_tests";
    char* argv[] = {self, &filter[0], also, nullptr};
    // The child runs its one test whichever part of the program this
    // process runs.
    std::vector<char*> environment;
    // The copied pointers still point into environ, so the parent must not change its environment
    // before posix_spawn has used them.
    for (char** entry = environ; *entry; ++entry)
        if (strncmp(*entry, "GTEST_TOTAL_SHARDS=", 19) != 0 && strncmp(*entry, "GTEST_SHARD_INDEX=", 18) != 0)
            environment.push_back(*entry);
    environment.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environment.data()) != 0)
        return -1;
    return pid;
}

int WaitForChild(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ShareParentRoot(std::string* mode, int* id)
{
    const char* root = getenv("VTEST_PARENT_ROOT");
    const char* child_mode = getenv("VTEST_CHILD_MODE");
    const char* child_id = getenv("VTEST_CHILD_ID");
    if (!root || !child_mode || !child_id)
        return false;
    setenv("WINPLAT_ROOT", root, 1);
    *mode = child_mode;
    *id = atoi(child_id);
    return true;
}

}  // namespace vtest
