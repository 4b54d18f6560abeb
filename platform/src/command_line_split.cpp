// Command-line splitting and joining, and CommandLineToArgvW.
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "command_line.h"
#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/local_memory.h"
#include "winplat/process.h"

namespace winplat {
namespace {

// Only space and tab separate arguments, so a newline or other whitespace stays inside an
// argument.
bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

// Appends the program name to *name and returns where the arguments begin. Under Shell rules a
// leading mark makes the name run to the next mark, so `"a b"c d` gives the name `a b` and leaves
// `c d` to be split. Otherwise marks toggle quoting and are dropped, and under Runtime the same
// input gives `a bc`.
const WCHAR* ReadProgramName(const WCHAR* p, ArgumentRules rules, std::u16string* name)
{
    if (rules == ArgumentRules::Shell && *p == u'"') {
        for (++p; *p && *p != u'"'; ++p)
            *name += *p;
        // Steps over the closing mark; an unclosed name stops at the terminator instead.
        return *p ? p + 1 : p;
    }
    bool quoted = false;
    for (; *p && (quoted || !IsBlank(*p)); ++p) {
        if (*p == u'"')
            quoted = !quoted;
        else
            *name += *p;
    }
    return p;
}

// Appends one argument and returns the blank or terminator that ended it; the caller skips the
// blanks before the next call.
const WCHAR* ReadArgument(const WCHAR* p, ArgumentRules rules, std::u16string* argument)
{
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
        if (*p == u'\\') {
            size_t backslashes = 0;
            for (; *p == u'\\'; ++p)
                ++backslashes;
            if (*p != u'"') {
                argument->append(backslashes, u'\\');
                continue;
            }
            // Three backslashes and a mark give one backslash and a literal mark; four give two
            // backslashes and leave the mark for the quoting branch below.
            argument->append(backslashes / 2, u'\\');
            if (backslashes % 2) {
                *argument += u'"';
                ++p;
            }
            continue;  // an even count leaves the mark to open or close
        }
        if (*p == u'"') {
            // For `"a""b c"`, Shell ends quoting after the pair, so the blank splits the input
            // into `a"b` and `c`; Runtime stays quoted and gives `a"b c`.
            if (quoted && p[1] == u'"') {
                *argument += u'"';
                p += 2;
                quoted = rules == ArgumentRules::Runtime;
                continue;
            }
            quoted = !quoted;
            ++p;
            continue;
        }
        *argument += *p++;
    }
    return p;
}

// Escapes so that ReadArgument returns the text under both dialects. A run of backslashes is
// doubled only before a mark, and each mark is escaped; `a\"b` becomes `"a\\\"b"`.
void AppendQuoted(const std::u16string& argument, std::u16string* line)
{
    *line += u'"';
    size_t backslashes = 0;
    for (WCHAR c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a mark are doubled and the mark escaped.
        line->append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        *line += c;
    }
    line->append(backslashes * 2, u'\\');  // so the closing mark stays one
    *line += u'"';
}

// An empty argument is quoted so that it appears as `""` and is not lost between blanks.
bool NeedsQuotes(const std::u16string& argument)
{
    return argument.empty() || argument.find_first_of(u" \t\"") != std::u16string::npos;
}

}  // namespace

std::vector<std::u16string> SplitCommandLine(const WCHAR* line, ArgumentRules rules)
{
    // Entry 0 is always the program name, even when empty; a null line gives one empty argument.
    std::vector<std::u16string> arguments(1);
    const WCHAR* p = ReadProgramName(line ? line : u"", rules, &arguments[0]);
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            return arguments;
        arguments.emplace_back();
        p = ReadArgument(p, rules, &arguments.back());
    }
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments)
{
    std::u16string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += u' ';
        // The program name is only wrapped, because both dialects read backslashes in it
        // literally.
        if (i == 0 && NeedsQuotes(arguments[0]))
            line += u'"' + arguments[0] + u'"';  // a program name has no escapes
        else if (NeedsQuotes(arguments[i]))
            AppendQuoted(arguments[i], &line);
        else
            line += arguments[i];
    }
    return line;
}

std::u16string ExecutablePath()
{
    char path[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // If readlink fails or returns nothing, a fixed path is used.
    if (length <= 0)
        return u"C:\\Windows\\System32\\program.exe";
    return WindowsPathFromHost(std::string(path, static_cast<size_t>(length)));
}

}  // namespace winplat

// A null count is refused. A null or empty line yields the executable's path as the only argument.
LPWSTR* CommandLineToArgvW(LPCWSTR line, int* count)
{
    if (!count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::u16string> arguments;
    if (!line || !*line)
        arguments.push_back(winplat::ExecutablePath());
    else
        arguments = winplat::SplitCommandLine(line, winplat::ArgumentRules::Shell);

    // One block: the pointer array (null-terminated), then the texts.
    size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
    for (const std::u16string& argument : arguments)
        bytes += (argument.size() + 1) * sizeof(WCHAR);
    // The array and all texts share one LocalAlloc block, so a single free releases everything.
    // With 8-byte pointers, the arguments `a` and `bc` need 3*8 + 2*2 + 3*2 = 34 bytes.
    auto** argv = static_cast<LPWSTR*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!argv)
        return nullptr;
    // The texts start right after the null entry that ends the pointer array.
    auto* text = reinterpret_cast<WCHAR*>(argv + arguments.size() + 1);
    for (size_t i = 0; i < arguments.size(); ++i) {
        argv[i] = text;
        // The copy includes each terminator, which is why the size is one unit larger.
        memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(WCHAR));
        text += arguments[i].size() + 1;
    }
    argv[arguments.size()] = nullptr;
    *count = static_cast<int>(arguments.size());
    return argv;
}
