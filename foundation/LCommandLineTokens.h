#pragma once
// LCommandLineTokens: the arguments of a command line one at a time, by the
// simple rules the product's own command lines follow: blanks separate,
// double quotes group (and are never kept), a backslash before a space keeps
// the space. The first argument is read by the constructor.
#include "foundation/LString.h"
#include "foundation/LWideScanner.h"

class LCommandLineTokens
{
public:
    explicit LCommandLineTokens(const WCHAR* commandLine);

    // The next argument into token; true when it is not empty. An empty
    // quoted argument ("") ends an enumeration as the end of the line does.
    bool Next();

    LWideScanner scanner;
    LString token;
};

// The arguments after the first (the program).
int LCountArguments(const WCHAR* commandLine);
