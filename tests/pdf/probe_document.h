#pragma once
// A document with a few handles on its state for the tests, where the
// drawing operations that would set that state are not at hand: a path
// piece with a segment waiting for its stroke, the page's resource flags
// and entries.
#include <cstring>
#include <new>

#include "pdf/PdfWriter.h"

namespace pdftest {

class ProbeDocument : public PdfWriter
{
public:
    using PdfWriter::PdfWriter;

    // Opens the path piece and adds a line whose "S" is still to come, as
    // an underline leaves it.
    void AddPendingLine(const char* segments)
    {
        BeginPathIfNeeded();
        if (!pathOpen)
            return;
        pathBuffer.Append(segments);
        strokePending = true;
    }
    bool IsPathOpen() const { return pathOpen; }
    // Makes font (owned by the document from now on) the current embedded
    // font under key, whatever the text helper's GDI font is.
    void UseCachedFont(const char* key, TTFont* font)
    {
        fontCache.InsertOrReplace(key, font);
        LCopyName(fontName, key);
        trueTypeSelected = true;
        standardFontIndex = -1;
    }
    // The open path piece's text so far.
    const char* GetPathText() const { return pathBuffer.GetText(); }

    void SetProcSets(bool imageB, bool imageC, bool text)
    {
        usesImageB = imageB;
        usesImageC = imageC;
        usesText = text;
    }
    // Pushed at the front, as the resource registrations do.
    void AddXObjectEntry(const char* text) { Push(pageXObjects, text); }
    void AddFontEntry(const char* text) { Push(pageFonts, text); }
    void AddExtGStateEntry(const char* text) { Push(pageExtGStates, text); }
    void AddPatternEntry(const char* text) { Push(pagePatterns, text); }

    const char* GetFontName() const { return fontName; }
    float GetFontSize() const { return fontSize; }

private:
    static void Push(PdfResourceList& list, const char* text)
    {
        PdfResourceEntry* entry = new (std::nothrow) PdfResourceEntry;
        if (!entry)
            return;
        strncpy(entry->text, text, sizeof entry->text - 1);
        list.PushFront(entry);
    }
};

}  // namespace pdftest
