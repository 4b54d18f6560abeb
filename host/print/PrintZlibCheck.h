#pragma once
// Whether the rendering plug-in's PDF writer will find zlib: it looks for
// the DLL "zlib1x64" where the registry records the component's path
// (LGetComponentPath) and binds six entry points, and writes every stream
// uncompressed when it cannot. The job still succeeds then, so the print
// host says so.
#include <string>

// "" when the registered zlib is there and offers what the writer binds;
// else why not, naming the registry key or the file.
std::string DescribeMissingZlib();
