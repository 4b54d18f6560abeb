#include "pdf/PdfSelfTest.h"

#include <new>

#include "imaging/LFont.h"
#include "imaging/Colour.h"
#include "pdf/PdfWriter.h"
#include "winplat/process.h"
#include "winplat/shellexec.h"

namespace {

// Draws the sample page into an open document.
void DrawSamplePage(PdfDocument& document)
{
    // The font lives only while the page is drawn: the document keeps
    // nothing of it once the text is written.
    LFont font(PdfDocument::TruncateToInt(10), false, false, false, u"Helvetica", false);
    document.SelectGdiFont(font);

    document.FillRectangleBlack(10, 500, document.GetPageWidth() - 20, 15);
    document.SetStrokeColourWhite();
    document.DrawLine(15, 510, 500, 507);
    document.WriteStrokeColour(0, 0, 0);

    document.DrawTextLinesAt(u"abcdefgh1111 abcdefgh2222 (simple DrawText) abcdefgh5555 abcdefgh6666", 10, 10);

    document.FillRectangleGray(40, 30, 200, 30);
    document.DrawTextCentred(u"abcdefg (centered) efgh2222", 40, 30, 200);

    document.FillRectangleGray(40, 90, 200, 30);
    // Vector text is drawn in the fill colour: SetColour sets both.
    document.SetColour(Colour(255, 255, 255));
    document.DrawTextRight(u"abcdefgh1(right aligned)aefgh2222", 40, 90, 200);

    document.FillRectangleGray(40, 140, 200, 30);
    document.SetColour(Colour(100, 255, 100));
    document.DrawTextFlow(u"abcdefgh1111 abcdefgh (wrapped) efgh3333 abcdefgh4444", 40, 140, 200, 30, 0, false);

    document.StrokeRectangle(20, 20, 400, 400);
    document.DrawLine(250, 150, 400, 200);
    document.DrawLine(180, 230, 400, 200);

    document.SetColour(Colour(0, 0, 0));
    const WCHAR* framed = u"abcdefgh1111 (surrounded) abcdefgh4444";
    document.DrawTextLinesAt(framed, 300, 200);
    document.StrokeRectangle(295, 195, document.MeasureTextWidth(framed) + 10,
                             document.MeasureTextHeight(framed, document.GetPageWidth()) + 10);

    document.DrawTextLinesAt(u"hope, nothing is forgotten..", 200, 400);
    document.EndPage();
}

}  // namespace

bool PdfSelfTest()
{
    PdfWriter* writer = new (std::nothrow) PdfWriter(u"test.pdf", 0);
    if (!writer)
        return false;
    writer->BeginPage();
    DrawSamplePage(*writer);
    const bool whole = writer->FinishDocument();
    delete writer;
    // A file that could not be written whole is not shown: an older
    // test.pdf in its place would pass for this one.
    if (whole)
        ShellExecuteW(nullptr, u"open", u"test.pdf", nullptr, nullptr, SW_SHOWNORMAL);
    return whole;
}
