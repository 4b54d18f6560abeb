#include "pdf/PdfWriter.h"

PdfWriter::~PdfWriter() { FinishDocument(); }

bool PdfWriter::FinishDocument()
{
    if (finished)
        return !HasFailed();
    finished = true;
    // The embedded fonts, with every glyph the pages used, before the
    // page tree.
    EmbedFonts();
    WritePageTree();
    WriteCatalog();
    WriteUnwrittenObjects();
    WriteXref();
    WriteTrailer();
    PatchParentReferences();
    return outputFile.Close();
}
