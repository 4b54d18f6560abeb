// The process's command line and the runtime's argument list of it.
#include <stdio.h>

#include <mutex>
#include <string>
#include <vector>

#include "command_line.h"
#include "text_utf.h"
#include "winplat/process.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

// argv points into pointers, and each entry points into texts. Neither vector may change once
// MakeArguments has filled them, or these pointers would dangle.
struct Arguments {
    std::u16string line;
    std::vector<std::u16string> texts;
    std::vector<WCHAR*> pointers;  // into texts, then null
    WCHAR** argv = nullptr;
    int argc = 0;
};

struct CommandLine {
    std::mutex lock;
    // Built by the first caller and kept from then on; lock guards both current and replaced.
    Arguments* current = nullptr;
    // Command lines replaced by a test stay allocated: callers may still
    // hold pointers into them.
    std::vector<Arguments*> replaced;
};

CommandLine& TheCommandLine()
{
    static CommandLine* command_line = new CommandLine;  // its texts outlive static destructors
    return *command_line;
}

// /proc/self/cmdline holds NUL-terminated arguments. Bytes after the last NUL are dropped. When
// the file gives nothing, the list is a single entry, and argv[0] is always replaced with
// ExecutablePath().
std::vector<std::u16string> HostArguments()
{
    std::vector<std::u16string> arguments;
    if (FILE* file = fopen("/proc/self/cmdline", "rb")) {
        std::string argument;
        int c;
        while ((c = fgetc(file)) != EOF) {
            if (c != 0) {
                argument += static_cast<char>(c);
                continue;
            }
            arguments.push_back(FromUtf8(argument));
            argument.clear();
        }
        fclose(file);
    }
    if (arguments.empty())
        arguments.emplace_back();
    arguments[0] = ExecutablePath();
    return arguments;
}

Arguments* MakeArguments(std::u16string line)
{
    auto* arguments = new Arguments;
    arguments->line = std::move(line);
    arguments->texts = SplitCommandLine(arguments->line.c_str(), ArgumentRules::Runtime);
    // The pointers are taken only after texts is complete, so no reallocation can move them. On an
    // empty argument, &text[0] is its terminating null.
    for (std::u16string& text : arguments->texts)
        arguments->pointers.push_back(&text[0]);
    arguments->pointers.push_back(nullptr);
    arguments->argv = arguments->pointers.data();
    arguments->argc = static_cast<int>(arguments->texts.size());
    return arguments;
}

Arguments& Current()
{
    CommandLine& command_line = TheCommandLine();
    std::lock_guard<std::mutex> guard(command_line.lock);
    if (!command_line.current)
        command_line.current = MakeArguments(JoinCommandLine(HostArguments()));
    return *command_line.current;
}

}  // namespace
}  // namespace winplat

// The pointer stays valid after a test replaces the line, because replaced Arguments are kept and
// never freed.
LPWSTR GetCommandLineW() { return &winplat::Current().line[0]; }

int* __p___argc() { return &winplat::Current().argc; }

WCHAR*** __p___wargv() { return &winplat::Current().argv; }

namespace winplat {
namespace test {

void SetCommandLine(const WCHAR* line)
{
    // The new arguments are built before the lock is taken, so reading /proc and splitting run
    // outside it. A null line restores the host's command line.
    Arguments* arguments = MakeArguments(line ? std::u16string(line) : JoinCommandLine(HostArguments()));
    CommandLine& command_line = TheCommandLine();
    std::lock_guard<std::mutex> guard(command_line.lock);
    if (command_line.current)
        command_line.replaced.push_back(command_line.current);
    command_line.current = arguments;
}

}  // namespace test
}  // namespace winplat
