#pragma once
// Splitting a Windows command line into arguments, and joining arguments
// into a command line that splits back into them.
#include <string>
#include <vector>

#include "winplat/types.h"

namespace winplat {

// Two dialects of the same rules (blanks and tabs separate arguments outside
// quotation marks; 2n backslashes before a quotation mark give n backslashes
// and the mark opens or closes a quoted part, 2n + 1 give n backslashes and
// a literal mark; other backslashes are literal). They differ in two places:
// - Shell (CommandLineToArgvW): a program name in quotation marks ends at the
//   next mark; two marks inside a quoted part give one literal mark and end
//   the quoted part.
// - Runtime (the C runtime's argument list): in the program name marks only
//   open and close quoted parts; two marks inside a quoted part give one
//   literal mark and the part goes on.
// Backslashes are never special in the program name.
enum class ArgumentRules { Shell, Runtime };

std::vector<std::u16string> SplitCommandLine(const WCHAR* line, ArgumentRules rules);

// The command line that both dialects split back into these arguments.
std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments);

// The running program's path in Windows form.
std::u16string ExecutablePath();

}  // namespace winplat
