// The document's file structure by exact bytes: header, page objects, page
// tree, catalog, cross-reference table and trailer, the scaling object of
// resolutions other than 72 dpi, the numbering of reserved objects and the
// /Parent patches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "probe_document.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ProbeDocument;
using pdftest::ReadHostFile;

// The header is 15 bytes, which is why the unknown-format test compares only the first 15 bytes of
// each file against it.
const char kHeader[] = "%PDF-1.4\r\n%??\r\n";
// Every page dictionary carries this group between its MediaBox and its Resources; its trailing
// space is part of the expected bytes.
const char kGroup[] = "/Group <</Type /Group /S /Transparency /CS /DeviceRGB>> ";

// The expected file, object by object: each object's offset is recorded
// for the cross-reference table that Finish appends.
class ExpectedFile
{
public:
    // Starting from the header makes each offset recorded by Object a count from the file's first
    // byte, as cross-reference entries require.
    ExpectedFile() : bytes_(kHeader) {}

    void Object(int number, const std::string& body)
    {
        // The offset is taken before appending, so it points at the "N 0 obj" that opens the
        // object.
        offsets_.push_back(bytes_.size());
        // This helper suits only files written in number order; the reserved-number test checks
        // its out-of-order file by hand.
        EXPECT_EQ(static_cast<int>(offsets_.size()), number) << "objects are numbered in writing order";
        // No space follows "obj" because each body supplies its own opening characters, such as
        // "<<" or " null".
        bytes_ += std::to_string(number) + " 0 obj" + body + "\r\nendobj\r\n";
    }
    void Stream(int number, const std::string& dictionary, const std::string& data)
    {
        // The Length in the dictionary counts only the data: "0.500000 0 0 0.500000 0 0 cm\r\n" is
        // 30 bytes and "q\r\n" is 3, giving 33.
        Object(number, dictionary + "\r\nstream\r\n" + data + "\r\nendstream");
    }
    std::string Finish(int root)
    {
        // Finish works on a copy, so the recorded objects stay unchanged.
        std::string file = bytes_;
        // startxref must name the byte where "xref" begins, which is the length of everything
        // before it.
        size_t xref = file.size();
        // The table holds one entry more than there are objects, for the free entry 0 with
        // generation 65535; three objects give "0 4".
        file += "xref\r\n0 " + std::to_string(offsets_.size() + 1) + "\r\n0000000000 65535 f\r\n";
        for (size_t offset : offsets_) {
            char line[32];
            // Each entry is a ten-digit zero-padded offset, generation 00000 and "n", then CRLF:
            // 20 bytes per entry.
            snprintf(line, sizeof line, "%010zu 00000 n\r\n", offset);
            file += line;
        }
        // Size equals the number of table entries, and Root names the catalog's object number.
        file += "trailer\r\n<</Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
                " 0 R>>\r\nstartxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n";
        return file;
    }

private:
    std::string bytes_;
    std::vector<size_t> offsets_;
};

// A page object's text after "N 0 obj", with the page tree's number patched
// into its ten-character placeholder.
std::string PageBody(int pageTree, int width, int height, const std::string& resources, const std::string& contents)
{
    char parent[16];
    // "%-10d" left-justifies the number in ten characters, matching the space the writer reserves
    // before the tree's number is known: 2 becomes "2" plus nine spaces, and 100000 becomes
    // "100000" plus four.
    snprintf(parent, sizeof parent, "%-10d", pageTree);
    // An empty contents string still leaves both surrounding spaces, so a page without content
    // ends with ">>  >> ".
    return std::string("<</Type/Page /Parent ") + parent + " 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "] " + kGroup + "/Resources <<" + resources + ">> " + contents + " >> ";
}

TEST(DocumentBytes, OneEmptyPageAt72Dpi)
{
    OutputFile out = pdftest::MakeOutputFile("one.pdf");
    {
        // Format code 0 gives A4 at 72 dpi, so device units and points coincide at 595 x 842.
        PdfWriter document(out.windowsPath.c_str(), 0);
        EXPECT_TRUE(document.IsFileOpen());
        EXPECT_EQ(document.GetPageWidth(), 595);
        EXPECT_EQ(document.GetPageHeight(), 842);
        EXPECT_EQ(document.GetDpi(), 72);
        document.BeginPage();
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
        EXPECT_FALSE(document.HasFailed());
    }
    ExpectedFile expected;
    // With one page the objects are the page (1), the page tree (2) and the catalog (3).
    expected.Object(1, PageBody(2, 595, 842, "/ProcSet [/PDF ] ", ""));
    expected.Object(2, "<</Type/Pages /Count 1 /Kids [1 0 R ]>>");
    expected.Object(3, "<</Type/Catalog   /Pages 2 0 R>>");
    EXPECT_EQ(ReadHostFile(out.hostPath), expected.Finish(3));
}

TEST(DocumentBytes, At144DpiObjectOneScalesEveryPage)
{
    // A4 at 144 dpi is 1190 x 1683 device units: 595 x 842 points.
    OutputFile out = pdftest::MakeOutputFile("scaled.pdf");
    {
        // The fourth argument sets the resolution; the page size is then reported in device units,
        // not points.
        PdfWriter document(out.windowsPath.c_str(), 5, 0, 144);
        EXPECT_EQ(document.GetDpi(), 144);
        EXPECT_EQ(document.GetPageWidth(), 1190);
        EXPECT_EQ(document.GetPageHeight(), 1683);
        document.BeginPage();
        document.WriteContent("0 0 m\r\n10 10 l\r\nS\r\n", false);
        document.EndPage();
        document.BeginPage();
        document.EndPage();
    }
    ExpectedFile expected;
    // The scale is 72/144 = 0.5, and "q" opens a state the page's own content draws within; this
    // stream is written before the first page's content takes number 2.
    expected.Stream(1, "<</Length 33>>", "0.500000 0 0 0.500000 0 0 cm\r\nq\r\n");
    expected.Stream(2, "<</Length 19>>", "0 0 m\r\n10 10 l\r\nS\r\n");
    // The MediaBox is in points, 1190 / 2 = 595 and 1683 halved to the expected 842. The /Parent
    // of both pages names object 5, a number known only after the pages are written.
    expected.Object(3, PageBody(5, 595, 842, "/ProcSet [/PDF ] ", "/Contents [ 1 0 R  2 0 R ] "));
    // The second page drew nothing, so it lists no contents.
    expected.Object(4, PageBody(5, 595, 842, "/ProcSet [/PDF ] ", ""));
    expected.Object(5, "<</Type/Pages /Count 2 /Kids [3 0 R 4 0 R ]>>");
    expected.Object(6, "<</Type/Catalog   /Pages 5 0 R>>");
    EXPECT_EQ(ReadHostFile(out.hostPath), expected.Finish(6));
}

TEST(DocumentBytes, PageObjects)
{
    struct Case {
        const char* name;
        void (*draw)(ProbeDocument&);
        std::string resources;
        std::string contents;
    };
    // Each case draws between BeginPage and EndPage; the page object that follows must list its
    // pieces and resources exactly as given here.
    const Case cases[] = {
        {"empty", [](ProbeDocument&) {}, "/ProcSet [/PDF ] ", ""},
        {"two pieces in writing order",
         [](ProbeDocument& d) {
             d.WriteContent("1 w\r\n", false);
             d.WriteContent("0 0 m\r\n", false);
         },
         "/ProcSet [/PDF ] ", "/Contents [ 1 0 R  2 0 R ] "},
        {"every ProcSet entry", [](ProbeDocument& d) { d.SetProcSets(true, true, true); },
         "/ProcSet [/PDF /ImageB /ImageC /Text ] ", ""},
        {"colour images only", [](ProbeDocument& d) { d.SetProcSets(false, true, false); },
         "/ProcSet [/PDF /ImageC ] ", ""},
        {"every resource list, newest entry first",
         [](ProbeDocument& d) {
             d.AddXObjectEntry("/IMG_000001 5 0 R");
             d.AddXObjectEntry("/IMG_000002 6 0 R");
             d.AddFontEntry("/F1 7 0 R");
             d.AddExtGStateEntry("/A8 8 0 R ");
             d.AddPatternEntry("/P9 9 0 R");
         },
         "/ProcSet [/PDF ] /XObject << /IMG_000002 6 0 R  /IMG_000001 5 0 R >> /Font << /F1 7 0 R >> "
         "/ExtGState << /A8 8 0 R  >> /Pattern << /P9 9 0 R >> ",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("page.pdf");
        int pageNumber = 0;
        {
            // Format code 1 gives the 612 x 791 page expected below.
            ProbeDocument document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            c.draw(document);
            // Read before EndPage: the page object takes the next free number, and the page tree
            // the one after it, for example 3 and 4 when two pieces took 1 and 2.
            pageNumber = document.GetNextObjectNumber();
            document.EndPage();
        }
        std::string file = ReadHostFile(out.hostPath);
        EXPECT_EQ(ObjectText(file, pageNumber), PageBody(pageNumber + 1, 612, 791, c.resources, c.contents));
    }
}

TEST(DocumentBytes, NoPagesGiveAnEmptyPageTree)
{
    OutputFile out = pdftest::MakeOutputFile("none.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        document.EndPage();  // no page open: nothing
    }
    ExpectedFile expected;
    // With no pages the tree has no Kids array, and it takes number 1 because no page object
    // precedes it.
    expected.Object(1, "<</Type/Pages /Count 0 >>");
    expected.Object(2, "<</Type/Catalog   /Pages 1 0 R>>");
    EXPECT_EQ(ReadHostFile(out.hostPath), expected.Finish(2));
}

TEST(DocumentBytes, UnknownFormatCodesGiveA4At72Dpi)
{
    // Codes outside the known formats, whether too large or negative, fall back to A4 at 72 dpi.
    for (int32_t code : {16, -1, 1000}) {
        SCOPED_TRACE(code);
        OutputFile out = pdftest::MakeOutputFile("unknown.pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), code);
            EXPECT_EQ(document.GetPageWidth(), 595);
            EXPECT_EQ(document.GetPageHeight(), 842);
            EXPECT_EQ(document.GetDpi(), 72);
            document.BeginPage();
            document.EndPage();
        }
        std::string file = ReadHostFile(out.hostPath);
        EXPECT_EQ(file.compare(0, 15, kHeader), 0);
        EXPECT_EQ(ObjectText(file, 1), PageBody(2, 595, 842, "/ProcSet [/PDF ] ", ""));
    }
}

TEST(DocumentBytes, ContentBetweenPagesAndRepeatedBeginsAddNothing)
{
    OutputFile out = pdftest::MakeOutputFile("between.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.WriteContent("dropped before\r\n", false);
        document.BeginPage();
        document.WriteContent("a\r\n", false);
        document.BeginPage();  // the open page goes on
        document.WriteContent("b\r\n", false);
        document.WriteContent("", false);  // an empty piece is no object
        document.EndPage();
        document.WriteContent("dropped after\r\n", false);
        // The second BeginPage continued the open page, so the count is 1.
        EXPECT_EQ(document.GetPageCount(), 1u);
    }
    ExpectedFile expected;
    expected.Stream(1, "<</Length 3>>", "a\r\n");
    expected.Stream(2, "<</Length 3>>", "b\r\n");
    expected.Object(3, PageBody(4, 595, 842, "/ProcSet [/PDF ] ", "/Contents [ 1 0 R  2 0 R ] "));
    expected.Object(4, "<</Type/Pages /Count 1 /Kids [3 0 R ]>>");
    expected.Object(5, "<</Type/Catalog   /Pages 4 0 R>>");
    EXPECT_EQ(ReadHostFile(out.hostPath), expected.Finish(5));
}

TEST(DocumentBytes, ReservedNumbersKeepTheirPlace)
{
    OutputFile out = pdftest::MakeOutputFile("reserved.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        int32_t reserved = document.ReserveObjectNumber();
        EXPECT_EQ(reserved, 1);
        // An argument of -1 takes the next free number, 2, which moves the counter to 3.
        document.WriteObject("<</A 2>>", -1);
        EXPECT_EQ(document.GetNextObjectNumber(), 3);
        // Writing only fills numbers that were reserved; 3 is not yet handed out and 0 is never
        // valid, so neither call writes anything or moves the counter.
        document.WriteObject("<</Never>>", 3);  // not reserved: nothing
        document.WriteObject("<</Never>>", 0);
        document.WriteObject("<</B 1>>", reserved);
        EXPECT_EQ(document.GetNextObjectNumber(), 3);
    }
    // Object 1 follows object 2 in the file; its entry is still the first.
    std::string file = ReadHostFile(out.hostPath);
    size_t two = file.find("2 0 obj<</A 2>>");
    size_t one = file.find("1 0 obj<</B 1>>");
    ASSERT_NE(two, std::string::npos);
    ASSERT_NE(one, std::string::npos);
    EXPECT_LT(two, one);
    EXPECT_EQ(file.find("Never"), std::string::npos);
    char entries[96];
    // Five entries are the free entry, objects 1 and 2, then the page tree and catalog that
    // finishing adds. Entry 1 holds the later offset of object 1 even though object 2 precedes it
    // in the file.
    snprintf(entries, sizeof entries, "0 5\r\n0000000000 65535 f\r\n%010zu 00000 n\r\n%010zu 00000 n\r\n", one, two);
    EXPECT_NE(file.find(entries), std::string::npos);
    pdftest::ExpectXrefPointsAtObjects(out.hostPath);
}

TEST(DocumentBytes, ASixDigitPageTreeNumberFillsThePlaceholder)
{
    OutputFile out = pdftest::MakeOutputFile("many-objects.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.EndPage();
        // Filler objects push the counter to 100000, so the page tree written at the end gets a
        // six-digit number.
        while (document.GetNextObjectNumber() < 100000)
            document.WriteObject("<<>>", -1);
    }
    std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(ObjectText(file, 1), PageBody(100000, 595, 842, "/ProcSet [/PDF ] ", ""));
    // The six digits fill six of the ten places, and the remaining four pad spaces plus the
    // separator give five spaces before "0 R".
    EXPECT_NE(ObjectText(file, 1).find("/Parent 100000     0 R"), std::string::npos);
    pdftest::ExpectXrefPointsAtObjects(out.hostPath);
}

}  // namespace
