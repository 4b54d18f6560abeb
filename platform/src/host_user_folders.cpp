// The host user's folders from the XDG user-dirs file, and the user's name.
#include "host_user_folders.h"

#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "path_map.h"

namespace winplat {
namespace {

// The folder of a user-dirs.dirs value: "$HOME/..." or an absolute path,
// in double quotes with backslash escapes. Empty when it is neither.
std::string FolderOfValue(const std::string& value, const std::string& home)
{
    // A value that does not start with a double quote gives nothing. Example: "$HOME/Music" with
    // home /home/u gives /home/u/Music.
    if (value.size() < 2 || value.front() != '"')
        return std::string();
    std::string text;
    // The scan stops at the first unescaped quote; a value with no closing quote takes the rest of
    // the line.
    for (size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        // A backslash is dropped and the character after it is kept as it is, even a quote.
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        text.push_back(value[i]);
    }
    // $HOME counts only when followed by a slash or the end, so $HOMEX falls through to the
    // absolute test and is refused.
    if (text.compare(0, 5, "$HOME") == 0 && (text.size() == 5 || text[5] == '/'))
        return home + text.substr(5);
    return !text.empty() && text[0] == '/' ? text : std::string();
}

std::string FolderFromUserDirs(const std::string& variable, const std::string& home)
{
    const char* config = getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of home/.config.
    std::string file = (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    FILE* f = fopen(file.c_str(), "re");
    if (!f)
        return std::string();
    std::string found;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#')
            continue;
        size_t equals = text.find('=', start);
        // The text before the equals sign must be exactly the variable's name, so a space before
        // the equals sign makes the line not match.
        if (equals == std::string::npos || text.compare(start, equals - start, variable) != 0)
            continue;
        std::string folder = FolderOfValue(text.substr(equals + 1), home);
        if (!folder.empty())
            found = folder;  // the last assignment wins, as in a shell
    }
    fclose(f);
    return found;
}

}  // namespace

// Tries the user-dirs file, then the environment variable, then home plus the fallback. A missing
// file or no match just moves on to the next source.
std::string HostUserFolder(const char* kind, const char* fallback)
{
    std::string home = HostHomeFolder();
    std::string variable = std::string("XDG_") + kind + "_DIR";
    std::string folder = FolderFromUserDirs(variable, home);
    if (folder.empty()) {
        const char* env = getenv(variable.c_str());
        if (env && env[0] == '/')
            folder = env;
    }
    if (folder.empty())
        folder = home + "/" + fallback;
    // Trailing slashes are trimmed, so "/data/Docs//" becomes "/data/Docs", while "/" alone is
    // kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string HostUserName()
{
    // Uses the effective user. An empty or missing entry falls back to USER, and then to the
    // literal name "user".
    struct passwd* pw = getpwuid(geteuid());
    if (pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    const char* user = getenv("USER");
    return user && *user ? user : "user";
}

}  // namespace winplat
