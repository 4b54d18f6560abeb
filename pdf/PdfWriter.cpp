#include "pdf/PdfWriter.h"

PdfWriter::~PdfWriter() { FinishDocument(); }

bool PdfWriter::FinishDocument()
{
    if (finished)
        return !HasFailed();
    finished = true;
    WritePageTree();
    WriteCatalog();
    WriteUnwrittenObjects();
    WriteXref();
    WriteTrailer();
    PatchParentReferences();
    return outputFile.Close();
}
