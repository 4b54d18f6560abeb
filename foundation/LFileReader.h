#pragma once
// LFileReader: an LFile opened for reading by its constructor. It is the
// same handle object, so every reading operation of LFile (Read, GetSize,
// the line and string readers) takes it.
#include "foundation/LFile.h"

class LFileReader : public LFile
{
public:
    // OpenWithRetry (path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
    // budget); the caller tests IsOpen.
    LFileReader(const WCHAR* path, DWORD budget);
};
