// PdfDocument: several content pieces written as one. A drawing inside a
// clip of its own is three to four pieces ("q", the clip, the drawing, "Q"),
// each an object with its header, its /Contents entry and its line in the
// cross-reference table; joined, they cost one.
#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDocument.h"

void PdfDocument::BeginJoinedPiece()
{
    if (!pageOpen || formOpen || joinOpen)
        return;
    // A path piece still open belongs before the joined ones.
    FlushPathIfOpen();
    joinedContent.Clear();
    joinOpen = true;
}

void PdfDocument::EndJoinedPiece()
{
    if (!joinOpen)
        return;
    // The last path piece belongs to the joined ones.
    FlushPathIfOpen();
    joinOpen = false;
    WriteUnrepeatedContent(joinedContent.GetText(), compress);
    joinedContent.Clear();
}

void PdfDocument::JoinContent(const char* content)
{
    const uint64_t before = joinedContent.GetLength();
    PdfAppendGrowing(joinedContent, content);
    // A piece lost for want of memory would leave a page without it.
    if (content[0] && joinedContent.GetLength() == before)
        outputFile.Fail();
}
