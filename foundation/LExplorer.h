#pragma once
// Showing folders and files in Explorer.
#include "winplat/types.h"

// Opens the folder in Explorer (the shell's "explore" verb). Where the shell
// fails under Wine, starts "explorer.exe "<path>"" in the folder instead.
// Returns whether Explorer was asked to open it.
bool LExploreFolder(const WCHAR* path);

// Starts "explorer.exe /select,"<path>"", which opens the file's folder
// with the file selected. Returns whether Explorer was started.
//
// Both refuse (false, nothing started) a path holding a quotation mark,
// which would end the quoted path early, and a command line longer than
// 259 characters, which could only be cut inside the path.
bool LSelectInExplorer(const WCHAR* path);
