// Faults of the document object that once damaged files, each with the
// behaviour that mends it: a path piece left open across "q" or "Q", a
// reserved object never written, write failures and a file that cannot be
// created reported as a good job.
#include <gtest/gtest.h>

#include <string>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "probe_document.h"
#include "tests/foundation/failing_allocation.h"
#include "winplat/testing.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ProbeDocument;
using pdftest::ReadHostFile;
using pdftest::StreamData;

TEST(DocumentFaults, GraphicsStatePiecesPaintAnOpenPathFirst)
{
    // An underline waits for its "S" when the hooks bracket a clip with "q"
    // and "Q": written into the "q" piece it was never stroked and became
    // part of the clipping path.
    const struct {
        const char* name;
        void (*state)(PdfDocument&);
        const char* piece;
    } cases[] = {
        {"save", [](PdfDocument& d) { d.SaveGraphicsState(); }, "q\r\n"},
        {"restore", [](PdfDocument& d) { d.RestoreGraphicsState(); }, "Q\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("state.pdf");
        {
            ProbeDocument document(out.windowsPath.c_str(), 0);
            document.BeginPage();
            document.AddPendingLine("10 20 m\r\n110 20 l\r\n");
            c.state(document);
            EXPECT_FALSE(document.IsPathOpen());
            document.WriteContent("0 0 100 100 re\r\nW n\r\n", false);
            document.EndPage();
        }
        std::string file = ReadHostFile(out.hostPath);
        EXPECT_EQ(StreamData(file, 1), "10 20 m\r\n110 20 l\r\nS\r\n");
        EXPECT_EQ(StreamData(file, 2), c.piece);
        EXPECT_EQ(StreamData(file, 3), "0 0 100 100 re\r\nW n\r\n");
        pdftest::ExpectQpdfClean(out.hostPath);
    }
}

TEST(DocumentFaults, GraphicsStatePiecesWithoutAnOpenPathStandAlone)
{
    OutputFile out = pdftest::MakeOutputFile("state-alone.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.SaveGraphicsState();  // no page: dropped
        document.BeginPage();
        document.SaveGraphicsState();
        document.RestoreGraphicsState();
        document.EndPage();
    }
    std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(StreamData(file, 1), "q\r\n");
    EXPECT_EQ(StreamData(file, 2), "Q\r\n");
    EXPECT_NE(ObjectText(file, 3).find("/Contents [ 1 0 R  2 0 R ]"), std::string::npos);
}

TEST(DocumentFaults, AReservedObjectNeverWrittenBecomesANullObject)
{
    // Its entry once read "-0000000001 00000 n" and broke the table.
    OutputFile out = pdftest::MakeOutputFile("unwritten.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        EXPECT_EQ(document.ReserveObjectNumber(), 1);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }
    std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(file.find("-0"), std::string::npos);
    EXPECT_EQ(ObjectText(file, 1), " null");
    pdftest::ExpectXrefPointsAtObjects(out.hostPath);
    pdftest::ExpectQpdfClean(out.hostPath);
}

TEST(DocumentFaults, AFileThatCannotBeCreatedIsReported)
{
    OutputFile out = pdftest::MakeOutputFile("no-such-folder\\out.pdf");
    PdfWriter document(out.windowsPath.c_str(), 1);
    EXPECT_FALSE(document.IsFileOpen());
    EXPECT_TRUE(document.HasFailed());
    EXPECT_EQ(document.GetPageWidth(), 0);
    EXPECT_EQ(document.GetPageHeight(), 0);
    // The job carries on without a word, and its end tells.
    document.BeginPage();
    document.WriteContent("0 0 m\r\n", true);
    document.SaveGraphicsState();
    document.EndPage();
    EXPECT_FALSE(document.FinishDocument());
    EXPECT_FALSE(document.FinishDocument());
    EXPECT_FALSE(pdftest::HostFileExists(out.hostPath));
}

TEST(DocumentFaults, AFailedWriteIsKeptAndNothingIsWrittenAfterIt)
{
    // The disk fills while the pages are written (about 460 KB of them);
    // once it has room again, at the end of the job, nothing more may be
    // written: what follows the hole would be objects at wrong offsets.
    for (ULONGLONG limit : {0ull, 7ull, 65536ull, 100000ull, 300001ull}) {
        SCOPED_TRACE(limit);
        OutputFile out = pdftest::MakeOutputFile("full-disk.pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), 0);
            winplat::test::FailFileWritesAfter(limit);
            for (int page = 0; page < 2000; ++page) {
                document.BeginPage();
                document.EndPage();
            }
            winplat::test::ClearFileFaults();
            EXPECT_TRUE(document.HasFailed());
            EXPECT_FALSE(document.FinishDocument());
        }
        EXPECT_EQ(ReadHostFile(out.hostPath).size(), limit);
    }
}

TEST(DocumentFaults, BookkeepingThatCannotGrowFailsTheDocument)
{
    // An object without its cross-reference entry would make every later
    // entry name the wrong object.
    OutputFile out = pdftest::MakeOutputFile("no-memory.pdf");
    PdfWriter document(out.windowsPath.c_str(), 0);
    while (document.GetNextObjectNumber() <= 1024)
        document.WriteObject("<<>>", -1);
    EXPECT_FALSE(document.HasFailed());
    {
        vtest::FailingAllocations failing;
        document.WriteObject("<<>>", -1);  // its entry starts a new block
    }
    EXPECT_TRUE(document.HasFailed());
    EXPECT_FALSE(document.FinishDocument());
}

TEST(DocumentFaults, AFailedPatchIsReported)
{
    OutputFile out = pdftest::MakeOutputFile("no-seek.pdf");
    PdfWriter document(out.windowsPath.c_str(), 0);
    document.BeginPage();
    document.EndPage();
    winplat::test::FailFileSeeksAfter(0);
    EXPECT_FALSE(document.FinishDocument());
    winplat::test::ClearFileFaults();
    EXPECT_TRUE(document.HasFailed());
}

TEST(DocumentFaults, AWholeFileIsReportedGoodOnceAndTheDestructorAddsNothing)
{
    OutputFile out = pdftest::MakeOutputFile("good.pdf");
    std::string finished;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
        finished = ReadHostFile(out.hostPath);
        EXPECT_TRUE(document.FinishDocument());
        EXPECT_FALSE(document.IsFileOpen());
        // After the end nothing reaches the file, and that is no failure.
        document.BeginPage();
        document.WriteContent("late\r\n", false);
        document.EndPage();
        EXPECT_FALSE(document.HasFailed());
    }
    EXPECT_EQ(ReadHostFile(out.hostPath), finished);
    pdftest::ExpectQpdfClean(out.hostPath);
}

}  // namespace
