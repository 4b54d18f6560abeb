/*
 * Opens an existing file for shared reading, retrying on sharing violations.
 */
#include "foundation/LFileReader.h"

LFileReader::LFileReader(const WCHAR* path, DWORD budget)
{
    Take(OpenWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, budget));
}
