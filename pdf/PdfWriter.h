#pragma once
// PdfWriter: a PdfDocument that finishes its file: the embedded fonts, the
// page tree, the catalog, the cross-reference table, the trailer and the
// /Parent patches, then the file is closed. Deleting it finishes the file
// when that has not been done; a caller that wants to know whether the
// file is whole calls FinishDocument itself first and then deletes the
// writer.
#include "pdf/PdfDocument.h"

class PdfWriter : public PdfDocument
{
public:
    PdfWriter(const WCHAR* path, int32_t formatCode) : PdfDocument(path, formatCode) {}
    PdfWriter(const WCHAR* path, int32_t paperId, int32_t orientation, int32_t dpi)
        : PdfDocument(path, paperId, orientation, dpi)
    {
    }
    // FinishDocument, then the document's own destruction.
    ~PdfWriter() override;

    // Finishes and closes the file, once: later calls only answer again. An
    // open page is not ended here (end the last page first): its content
    // pieces stay in the file without a page. True when the whole file was
    // written; false when it could not be created or a write failed.
    bool FinishDocument();
};
