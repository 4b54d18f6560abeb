// PdfDocument: pages and the page object.
#include <cstring>

#include "foundation/LListIterator.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfInteger.h"

namespace {

// The page object's text up to its /Parent placeholder.
constexpr char kPageStart[] = "<</Type/Page /Parent ";

// " %s " for every entry of a non-empty resource list, after its key.
void WriteResourceList(PdfOutput& output, const char* key, const PdfResourceList& resources)
{
    const LList<PdfResourceEntry>& list = resources.GetItems();
    if (!list.GetHead())
        return;
    output.WriteText(key);
    LListIterator<PdfResourceEntry> cursor;
    for (cursor.Assign(list); cursor.IsValid(); cursor.Next())
        output.WriteFormat(" %s ", cursor.Get()->text);
    output.WriteText(">> ");
}

}  // namespace

void PdfDocument::BeginPage()
{
    if (pageOpen)
        return;
    pageOpen = true;
    FlushPathIfOpen();
    recentPieces.Clear();
    usesImageB = false;
    usesImageC = false;
    usesText = false;
    pageXObjects.DeleteAll();
    pageFonts.DeleteAll();
    pageExtGStates.DeleteAll();
    pagePatterns.DeleteAll();
    pageContents.Clear();
    trueTypeSelected = false;
    LCopyName(fontName, "Courier");
    fontSize = 12;
    fillColourWritten = false;
    standardFontIndex = kCourierFontIndex;
    bold = false;
    italic = false;
    underline = false;
    fixedPitchFace = false;
}

void PdfDocument::EndPage()
{
    if (!pageOpen)
        return;
    FlushPathIfOpen();
    WritePage();
    pageOpen = false;
}

void PdfDocument::WritePage()
{
    // Written straight to the output, piece by piece: a page with many
    // content pieces needs no text of its size in memory.
    int32_t number = TakeObjectNumber();
    BeginObject(number);
    uint64_t parentPosition = outputFile.GetPosition() + (sizeof kPageStart - 1);
    if (!pageList.Append(number) || !parentPositions.Append(parentPosition))
        outputFile.Fail();
    // The page tree's number is patched over the spaces at the end.
    outputFile.WriteText(kPageStart);
    outputFile.WriteFormat("%*s", kParentFieldWidth, "");
    outputFile.WriteFormat(" 0 R /MediaBox [0 0 %d %d] ", ToMediaBoxUnits(pageWidth), ToMediaBoxUnits(pageHeight));
    outputFile.WriteText("/Group <</Type /Group /S /Transparency /CS /DeviceRGB>> ");
    outputFile.WriteText("/Resources <<");
    outputFile.WriteText("/ProcSet [/PDF ");
    if (usesImageB)
        outputFile.WriteText("/ImageB ");
    if (usesImageC)
        outputFile.WriteText("/ImageC ");
    if (usesText)
        outputFile.WriteText("/Text ");
    outputFile.WriteText("] ");
    WriteResourceList(outputFile, "/XObject <<", pageXObjects);
    WriteResourceList(outputFile, "/Font <<", pageFonts);
    WriteResourceList(outputFile, "/ExtGState <<", pageExtGStates);
    WriteResourceList(outputFile, "/Pattern <<", pagePatterns);
    outputFile.WriteText(">> ");
    if (!pageContents.IsEmpty()) {
        outputFile.WriteText("/Contents [");
        if (dpi != 72)
            outputFile.WriteText(" 1 0 R ");
        for (uint64_t i = 0; i < pageContents.GetCount(); ++i) {
            char reference[kPdfIntegerBytes + 8] = " ";
            size_t length = 1 + FormatPdfInteger(pageContents[i], reference + 1);
            memcpy(reference + length, " 0 R ", 5);
            outputFile.Write(reference, length + 5);
        }
        outputFile.WriteText("] ");
    }
    outputFile.WriteText(" >> ");
    EndObject();
}
