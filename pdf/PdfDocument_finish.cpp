// PdfDocument: the page tree, the catalog, the trailer and the /Parent
// patches that finish a file (the cross-reference table is written with
// the rest of the object bookkeeping).
#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"

void PdfDocument::WritePageTree()
{
    pageTreeNumber = TakeObjectNumber();
    BeginObject(pageTreeNumber);
    outputFile.WriteFormat("<</Type/Pages /Count %llu", static_cast<unsigned long long>(pageList.GetCount()));
    if (pageList.IsEmpty()) {
        outputFile.WriteText(" >>");
    } else {
        outputFile.WriteText(" /Kids [");
        for (uint64_t i = 0; i < pageList.GetCount(); ++i)
            outputFile.WriteFormat("%d 0 R ", pageList[i]);
        outputFile.WriteText("]>>");
    }
    EndObject();
}

void PdfDocument::WriteCatalog()
{
    catalogNumber = nextObjectNumber;
    char body[64];
    LFormatString(body, sizeof body, "<</Type/Catalog   /Pages %d 0 R>>", pageTreeNumber);
    WriteObject(body, -1);
}

void PdfDocument::WriteTrailer()
{
    outputFile.WriteFormat("trailer\r\n<</Size %llu /Root %d 0 R>>\r\nstartxref\r\n%lld\r\n%%%%EOF\r\n",
                           static_cast<unsigned long long>(xrefList.GetCount() + 1), catalogNumber,
                           static_cast<long long>(xrefOffset));
}

void PdfDocument::PatchParentReferences()
{
    // The page tree's number, left-aligned in the placeholder's spaces.
    char field[kParentFieldWidth + 1];
    LFormatString(field, sizeof field, "%-*d", kParentFieldWidth, pageTreeNumber);
    for (uint64_t i = 0; i < parentPositions.GetCount(); ++i)
        outputFile.Overwrite(parentPositions[i], field, kParentFieldWidth);
}
