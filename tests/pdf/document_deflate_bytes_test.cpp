// Deflated content is byte for byte what zlib's own level-9 deflate makes of
// each piece, whichever entry points the zlib DLL offers: pieces of every
// size from "q" to one larger than zlib's default window, deflated once or
// many times in a document, through the host's zlib and through DLLs that
// lack deflateInit2_ or deflateReset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

using pdftest::OutputFile;

// A document of three pages: polygons of 1 to 3,000 segments between q and
// Q, filled, stroked and clipped, with curves and rectangles, at
// coordinates that take all six decimals.
void WriteDocument(const std::u16string& path)
{
    PdfWriter document(path.c_str(), 1);
    uint32_t seed = 20261216;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 6120000;
    };
    const int segments[] = {1, 3, 10, 30, 100, 300, 1000, 3000};
    for (int page = 0; page < 3; ++page) {
        document.BeginPage();
        for (int count : segments) {
            document.SaveGraphicsState();
            document.BeginPath();
            document.WriteFillColour(next() / 6120000.0, 0.5, 0.25);
            document.WriteMoveTo(next() / 10000.0, next() / 7500.0, true);
            for (int i = 0; i < count; ++i)
                document.WriteLineTo(next() / 10000.0 - 1, next() / 7500.0 - 0.5, false);
            document.WriteCurveTo(next() / 1e4, next() / 1e4, next() / 1e4, next() / 1e4, next() / 1e4, 0.1234565);
            if (count == 30)
                document.ClipPending();
            document.FillPendingAndFlush(document.IsCompressing());
            document.BeginPath();
            document.WriteFilledRectangle(next() / 1e4, next() / 1e4, 10.5, 20.25);
            document.FlushPath(document.IsCompressing());
            document.RestoreGraphicsState();
        }
        document.EndPage();
    }
}

// Every stream of the file, as its data and whether it was deflated.
struct FileStream {
    bool deflated;
    std::string data;
};

std::vector<FileStream> StreamsOf(const std::string& file)
{
    std::vector<FileStream> streams;
    int missing = 0;
    for (int number = 1; missing < 8; ++number) {
        std::string object = pdftest::ObjectText(file, number);
        if (object.empty()) {
            ++missing;
            continue;
        }
        missing = 0;
        if (object.find("stream\r\n") == std::string::npos)
            continue;
        streams.push_back(
            FileStream{object.find("/FlateDecode") != std::string::npos, pdftest::StreamData(file, number)});
    }
    return streams;
}

std::vector<FileStream> WriteAndRead(const std::string& name)
{
    OutputFile out = pdftest::MakeOutputFile(name);
    WriteDocument(out.windowsPath);
    pdftest::ExpectQpdfClean(out.hostPath);
    return StreamsOf(pdftest::ReadHostFile(out.hostPath));
}

TEST(DocumentDeflateBytes, EveryPieceIsZlibsOwnLevel9DeflateWhateverTheDllOffers)
{
    const std::vector<FileStream> plain = WriteAndRead("plain.pdf");
    ASSERT_GT(plain.size(), 40u);
    size_t largest = 0;
    for (const FileStream& s : plain) {
        ASSERT_FALSE(s.deflated);
        largest = std::max(largest, s.data.size());
    }
    EXPECT_GT(largest, 32768u) << "a piece larger than zlib's default window";

    const struct {
        const char* name;
        std::string module;  // "" for the host's zlib itself
    } dlls[] = {{"HostZlib", ""},
                {"WithoutDeflateInit2", "libvellum_zlib_without_init2.so"},
                {"WithoutDeflateReset", "libvellum_zlib_without_reset.so"}};
    for (const auto& dll : dlls) {
        SCOPED_TRACE(dll.name);
        if (dll.module.empty())
            pdftest::RegisterHostZlib();
        else
            pdftest::RegisterZlibPath(HKEY_LOCAL_MACHINE, pdftest::BuildModuleWindowsPath(dll.module));
        const std::vector<FileStream> deflated = WriteAndRead(std::string(dll.name) + ".pdf");
        ASSERT_EQ(deflated.size(), plain.size());
        for (size_t i = 0; i < deflated.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(deflated[i].deflated);
            std::string inflated;
            ASSERT_TRUE(pdftest::Inflate(deflated[i].data, &inflated));
            EXPECT_EQ(inflated, plain[i].data);
            EXPECT_TRUE(deflated[i].data == pdftest::DeflatedByZlib(inflated))
                << "piece of " << inflated.size() << " bytes deflated to other bytes";
        }
    }
}

}  // namespace
