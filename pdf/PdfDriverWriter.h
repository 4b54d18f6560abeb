#pragma once
// PdfDriverWriter: the document the rendering plug-in makes for a PDF job.
// It adds the job's flags and holds GDI+ for the document's life: GDI+ is
// started (and its encoders looked up) after the file's header is written,
// and shut down before the file is finished.
#include <cstdint>

#include "imaging/LGdiplusSession.h"
#include "pdf/PdfWriter.h"

class PdfDriverWriter : public PdfWriter
{
public:
    // flags bit 0: the pages are images of the rendered page.
    static constexpr int32_t kRasterPages = 1;

    PdfDriverWriter(const WCHAR* path, int32_t formatCode) : PdfWriter(path, formatCode) {}
    ~PdfDriverWriter() override = default;

    int32_t GetFlags() const { return flags; }
    void SetFlags(int32_t value) { flags = value; }
    bool HasRasterPages() const { return (flags & kRasterPages) != 0; }
    const LGdiplusSession& GetGdiplusSession() const { return gdiplus; }

private:
    int32_t flags = 0;
    LGdiplusSession gdiplus;
};
