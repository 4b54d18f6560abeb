#include "foundation/LBackoff.h"

#include "winplat/kernel.h"

bool LBackoff::WaitForRetry()
{
    if (remaining_ <= wait_)
        return false;
    // wait_ < remaining_ <= 2^32 - 1, so it fits in a DWORD.
    Sleep(static_cast<DWORD>(wait_));
    remaining_ -= wait_;
    wait_ *= 2;
    return true;
}
