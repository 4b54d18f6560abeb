// A small tour of the platform and the foundation: numbers formatted with
// the Windows runtime's digits, text converted between code pages, and what
// the machine reports through the platform.
#include "foundation/LStringA.h"
#include "foundation/LTextConvert.h"
#include "winplat/winplat.h"

int main()
{
    LStringA line;
    line.Format("%.2f %f %.0f %.0f", 0.125, 0.0078125, 2.5, -2.5);
    crt::printf("Windows digits:  %s   (0.125, 0.0078125, 2.5, -2.5)\n", line.GetText());
    line.Format("%f %f m\r\n", 12.5, 700.25);
    crt::printf("a path operator: %s", line.GetText());

    char utf8[64];
    WideToUtf8(utf8, u"Gr\u00fc\u00dfe \u20ac", static_cast<int>(sizeof utf8));
    crt::printf("UTF-8 text:      %s\n", utf8);

    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        crt::printf("GlobalMemoryStatusEx failed (%u)\n", GetLastError());
        return 1;
    }
    crt::printf("memory:          %llu MiB physical, %llu MiB available\n",
                static_cast<unsigned long long>(status.ullTotalPhys >> 20),
                static_cast<unsigned long long>(status.ullAvailPhys >> 20));
    return 0;
}
