#pragma once
// The file vellumdrv deletes when the process lets the module go (DllMain
// at process detach): "c:\Users\<USERNAME>\My Documents\ZizudeDEZ" on
// Windows 6 or later, "<WINDIR>\System32\ZizudeDEZ" before, each variable
// read into 260 characters. A deletion held up by another open of the file
// is retried for up to kOemUnloadDeleteBudget ms (8, 16, ... 256 ms waits);
// a failure is ignored.
#include "winplat/types.h"

constexpr DWORD kOemUnloadDeleteBudget = 1000;

// The file's path in path[MAX_PATH]. False, with path "", when the variable
// cannot be read, when the user name holds '\', '/' or ':' or is only
// periods (it would name a file in another folder), or when the path does
// not fit in 259 characters (a cut path would name another file).
bool OemGetUnloadFilePath(WCHAR* path);

// Deletes the file when it exists.
void OemDeleteUnloadFile();
