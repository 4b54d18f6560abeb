#include "foundation/LRandom.h"

#include <ctime>

#include "winplat/crt.h"
#include "winplat/kernel.h"

void LSeedRandom()
{
    crt::srand(GetTickCount());
    crt::srand(static_cast<unsigned int>(crt::rand()) ^ static_cast<unsigned int>(std::time(nullptr)));
}
