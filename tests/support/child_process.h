#pragma once
// Other processes for tests that share one registry or file tree: shell
// commands (the winreg tool), and this test program started again to run
// one test of its own as a child.
#include <sys/types.h>

#include <string>

namespace vtest {

// Runs a shell command; its standard output, and its exit status in *status
// (-1 when it did not exit normally or could not start).
std::string RunCommand(const std::string& command, int* status);

// Starts this test program again, running only the named test (a DISABLED_
// one, so that it never runs on its own) with the environment variable
// VTEST_CHILD_MODE set to mode and VTEST_CHILD_ID to id. The child shares
// this process's platform root once it calls ShareParentRoot. Answers the
// child's process id, or -1.
pid_t StartChildTest(const std::string& test_name, const std::string& mode, int id);
// The child's exit status; -1 when it did not exit normally.
int WaitForChild(pid_t pid);

// In a child started by StartChildTest: points WINPLAT_ROOT at the parent's
// platform root and answers the mode and the id; false when this process is
// no such child.
bool ShareParentRoot(std::string* mode, int* id);

}  // namespace vtest
