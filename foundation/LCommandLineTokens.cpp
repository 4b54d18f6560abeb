// LCommandLineTokens (LCommandLineTokens.h).
#include "foundation/LCommandLineTokens.h"

// Because the constructor reads the first argument, token already holds the program once the
// object is made, and the first Next call gives the second argument.
LCommandLineTokens::LCommandLineTokens(const WCHAR* commandLine) : scanner(commandLine) { Next(); }

bool LCommandLineTokens::Next()
{
    token.Clear();
    scanner.SkipBlanks();
    bool quoted = false;
    while (!scanner.AtEnd()) {
        WCHAR c = scanner.Peek();
        scanner.Advance();
        if (c == ' ' && !quoted)
            break;
        // A closing quote ends the token even with no blank after it, so "a b"c gives a b and then
        // c.
        if (c == '"') {
            if (quoted)
                break;
            quoted = true;
            continue;
        }
        if (c == '\\' && scanner.Peek() == ' ') {
            scanner.Advance();
            c = ' ';
        }
        token.AppendChar(c);
    }
    return !token.IsEmpty();
}

int LCountArguments(const WCHAR* commandLine)
{
    LCommandLineTokens tokens(commandLine);
    int count = 0;
    while (tokens.Next())
        ++count;
    return count;
}
