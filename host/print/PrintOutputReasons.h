#pragma once
// Why an output name gives no file, in words for the user: what the name
// itself holds that Windows refuses, and what a Windows error says.
#include <string>

#include "winplat/types.h"

// The reason the name alone gives, "" when it gives none: "it holds '?',
// which a Windows file name cannot hold" (a control character is named by
// its code, U+0001), or "its folder nul has a name Windows keeps for a
// device, which holds no file". Only the part after the drive is looked at.
std::string DescribeOutputName(const std::u16string& path);
// The reason a Windows error gives ("access denied"), "" for one that says
// nothing more than that the file failed.
std::string DescribeOutputError(DWORD error);
// path for a message, in its host form (PrintHostPath), with each control
// character shown by its code (U+0001), so that the message stays one line.
std::string ShowOutputPath(const std::u16string& path);
