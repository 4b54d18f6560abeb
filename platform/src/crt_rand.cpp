// The runtime's generator: the linear congruential generator of the Windows
// runtime, one state per thread, results 0 to 32767.
#include "winplat/crt.h"

namespace {
thread_local unsigned int t_seed = 1;
}

namespace crt {

void srand(unsigned int seed) { t_seed = seed; }

int rand()
{
    t_seed = t_seed * 214013u + 2531011u;
    return static_cast<int>((t_seed >> 16) & 0x7FFFu);
}

}  // namespace crt
