// The print host's dialog answer files (--answers): any bytes are read or
// refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/print/PrintDialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<PrintDialogAnswer> answers;
    std::string error;
    ReadPrintAnswers(std::string(reinterpret_cast<const char*>(data), size), &answers, &error);
    return 0;
}
