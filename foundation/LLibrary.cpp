/*
 * Releases the held DLL when the holder is destroyed, skipping a load that failed.
 */
#include "foundation/LLibrary.h"

LLibrary::~LLibrary()
{
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
}
