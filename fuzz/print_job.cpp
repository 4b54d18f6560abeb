// The job reader over any bytes: each input is read as a job file's text,
// whole. A job that reads must answer with pages; one that does not must say
// where it is wrong.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/print/PrintJobReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    PrintJob job;
    std::string error;
    bool read = ParsePrintJob(text, "fuzz.json", &job, &error);
    if (read != error.empty() || (!read && (error.compare(0, 9, "fuzz.json") != 0 || !job.pages.empty())))
        std::abort();
    return 0;
}
