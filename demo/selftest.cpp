// Writes the PDF writer's sample document, test.pdf, in the current folder.
#include "pdf/PdfSelfTest.h"
#include "winplat/winplat.h"

int main()
{
    if (!PdfSelfTest()) {
        crt::printf("test.pdf could not be written whole\n");
        return 1;
    }
    crt::printf("test.pdf written\n");
    return 0;
}
