/*
 * Pairs CoInitialize with CoUninitialize unless the apartment mode conflicted.
 */
#include "foundation/LCoInit.h"

#include "winplat/com.h"

LCoInit::LCoInit() { initialised_ = CoInitialize(nullptr) != RPC_E_CHANGED_MODE; }

LCoInit::~LCoInit()
{
    if (initialised_)
        CoUninitialize();
}
