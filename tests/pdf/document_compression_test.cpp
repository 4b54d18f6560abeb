// Content streams deflated when the zlib DLL is found and written as they
// are when it is missing or cannot be bound.
#include <gtest/gtest.h>

#include <string>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "winplat/testing.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ReadHostFile;
using pdftest::StreamData;

// The line runs corner to corner on the 612 x 791 page of format code 1; the constant is 49 bytes
// without its terminator.
const char kLine[] = "0.000000 0.000000 m\r\n612.000000 791.000000 l\r\nS\r\n";

TEST(DocumentCompression, WithZlibContentIsDeflatedAndInflatesBack)
{
    // Registering the host's zlib before construction is what makes the document find it, so
    // IsCompressing is true.
    pdftest::RegisterHostZlib();
    OutputFile out = pdftest::MakeOutputFile("deflated.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        EXPECT_TRUE(document.IsCompressing());
        document.BeginPage();
        document.WriteContent(kLine, true);
        // The "q" piece written for the saved state is deflated even though no caller asked for
        // it.
        document.SaveGraphicsState();
        document.WriteContent(kLine, false);  // asked for as it is
        document.EndPage();
    }
    std::string file = ReadHostFile(out.hostPath);
    const struct {
        int number;
        bool deflated;
        std::string content;
    } pieces[] = {{1, true, kLine}, {2, true, "q\r\n"}, {3, false, kLine}};
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.number);
        std::string data = StreamData(file, p.number);
        std::string prefix = p.deflated ? "<</Filter/FlateDecode /Length " : "<</Length ";
        // Length counts the stored bytes, which for a deflated piece is the compressed size, not
        // the size of the content.
        std::string dictionary = prefix + std::to_string(data.size()) + ">>\r\nstream\r\n";
        EXPECT_EQ(ObjectText(file, p.number).compare(0, dictionary.size(), dictionary), 0);
        std::string content = data;
        if (p.deflated) {
            EXPECT_TRUE(pdftest::Inflate(data, &content));
        }
        EXPECT_EQ(content, p.content);
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
}

TEST(DocumentCompression, WithoutZlibContentIsWrittenAsItIs)
{
    // With no zlib registered, the request to compress below is ignored and the piece is stored as
    // given.
    OutputFile out = pdftest::MakeOutputFile("plain.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        EXPECT_FALSE(document.IsCompressing());
        document.BeginPage();
        document.WriteContent(kLine, true);
        document.EndPage();
    }
    std::string file = ReadHostFile(out.hostPath);
    EXPECT_EQ(ObjectText(file, 1), "<</Length " + std::to_string(sizeof kLine - 1) + ">>\r\nstream\r\n" + kLine +
                                       "\r\nendstream");
}

TEST(DocumentCompression, AZlibThatCannotBeBoundIsTriedOnce)
{
    // The path names a file, so the document expects zlib; the DLL lacks an
    // entry point, so every piece falls back to its plain form.
    pdftest::RegisterZlibPath(HKEY_LOCAL_MACHINE,
                              pdftest::BuildModuleWindowsPath("libvellum_zlib_without_inflate_end.so"));
    OutputFile out = pdftest::MakeOutputFile("unbound.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        // Compression is reported as on because a path is registered, even though binding later
        // fails.
        EXPECT_TRUE(document.IsCompressing());
        document.BeginPage();
        document.WriteContent(kLine, true);
        document.WriteContent(kLine, true);
        document.EndPage();
        // No module remains loaded while the document is still open, so the DLL that failed to
        // bind is not kept.
        EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);
    }
    std::string file = ReadHostFile(out.hostPath);
    for (int number : {1, 2})
        EXPECT_EQ(StreamData(file, number), kLine);
    // Neither piece names the filter, so a reader would not try to inflate plain bytes.
    EXPECT_EQ(file.find("FlateDecode"), std::string::npos);
}

}  // namespace
