// PdfDocument: the path piece that collects one vector drawing, and the
// graphics-state pieces "q" and "Q".
#include "pdf/PdfDocument.h"

void PdfDocument::BeginPath()
{
    if (pageOpen && !pathOpen) {
        pathBuffer.Clear();
        pathOpen = true;
    }
}

void PdfDocument::BeginPathIfNeeded()
{
    if (!pathOpen)
        BeginPath();
}

void PdfDocument::FlushPath(bool deflate)
{
    if (!pageOpen || !pathOpen)
        return;
    StrokePending();
    WriteContent(pathBuffer.GetText(), deflate);
    pathBuffer.Clear();
    pathOpen = false;
}

void PdfDocument::FlushPathIfOpen()
{
    if (pathOpen)
        FlushPath(compress);
}

void PdfDocument::StrokePending()
{
    if (strokePending) {
        pathBuffer.Append("S\r\n");
        strokePending = false;
    }
}

void PdfDocument::SaveGraphicsState()
{
    // An open piece (an underline waiting for its "S") is painted first;
    // appended to the "q" it would lose its stroke and join the clip that
    // follows.
    FlushPathIfOpen();
    // What the buffer holds without an open piece was drawn while no page
    // was open: dropped, not written with the "q".
    pathBuffer.Clear();
    pathBuffer.Append("q\r\n");
    WriteContent(pathBuffer.GetText(), compress);
    pathBuffer.Clear();
}

void PdfDocument::RestoreGraphicsState()
{
    FlushPathIfOpen();
    pathBuffer.Clear();
    pathBuffer.Append("Q\r\n");
    WriteContent(pathBuffer.GetText(), compress);
    pathBuffer.Clear();
    fillColourWritten = false;
}
