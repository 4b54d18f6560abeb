#pragma once
// The host user's own folders and name, which the shell folders stand on.
#include <string>

namespace winplat {

// The host user's folder of an XDG kind ("DOCUMENTS", "MUSIC", "PICTURES",
// "VIDEOS", "DOWNLOAD"): as user-dirs.dirs in $XDG_CONFIG_HOME (else
// ~/.config) names it, else as the environment variable XDG_<kind>_DIR
// does, else home/<fallback>. Only absolute folders are taken.
std::string HostUserFolder(const char* kind, const char* fallback);

// The host user's login name, which names the user's profile under C:.
std::string HostUserName();

}  // namespace winplat
