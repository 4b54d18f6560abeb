/*
 * Seeds crt::rand twice; the second seed mixes the first draw with the clock.
 */
#include "foundation/LRandom.h"

#include "winplat/crt.h"
#include "winplat/crt_time.h"
#include "winplat/kernel.h"

void LSeedRandom()
{
    crt::srand(GetTickCount());
    crt::srand(static_cast<unsigned int>(crt::rand()) ^ static_cast<unsigned int>(crt::_time64(nullptr)));
}
