// Whole files read back by real readers: 0, 1, 3 and 1,000 pages, with
// zlib and without it, portrait and landscape, at 72 dpi and at 150 dpi.
// qpdf finds nothing to warn about, pdfinfo sees every page at its size,
// mutool renders every page, and every cross-reference entry points at its
// object.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

struct NamedFormat {
    int32_t code;
    const char* name;
    pdftest::PageSize points;
};

// Letter is 216 x 279 mm in the paper table.
const NamedFormat kNamedFormats[] = {
    {1, "Letter72", {612, 791}},
    {13, "LetterLandscape72", {791, 612}},
    {3, "Letter150", {612, 791}},
    {4, "LetterLandscape150", {791, 612}},
};

void PrintTo(const NamedFormat& format, std::ostream* out) { *out << format.name; }

typedef std::tuple<int, bool, NamedFormat> FileCase;

class DocumentReaders : public testing::TestWithParam<FileCase>
{
};

TEST_P(DocumentReaders, ReadBackWhole)
{
    pdftest::ExpectReadersPresent();
    int pages = std::get<0>(GetParam());
    bool withZlib = std::get<1>(GetParam());
    NamedFormat format = std::get<2>(GetParam());
    if (withZlib)
        pdftest::RegisterHostZlib();
    pdftest::OutputFile out = pdftest::MakeOutputFile("readers.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), format.code);
        EXPECT_EQ(document.IsCompressing(), withZlib);
        // Empty pages, each with a state pushed and popped: content streams
        // that draw nothing, deflated when zlib is there.
        for (int page = 0; page < pages; ++page) {
            document.BeginPage();
            document.SaveGraphicsState();
            document.RestoreGraphicsState();
            document.EndPage();
        }
        EXPECT_TRUE(document.FinishDocument());
    }
    std::string file = pdftest::ReadHostFile(out.hostPath);
    EXPECT_EQ(file.find("/FlateDecode") != std::string::npos, withZlib && pages > 0);
    pdftest::ExpectXrefPointsAtObjects(out.hostPath);
    pdftest::ExpectQpdfClean(out.hostPath);
    if (pages == 0) {
        // poppler and mupdf open no document without a page ("Invalid page
        // count 0", "malformed page tree"), whatever else the file holds;
        // qpdf counts the pages of the empty tree.
        pdftest::ToolRun count = pdftest::RunCommand("qpdf --show-npages '" + out.hostPath + "'");
        EXPECT_EQ(count.exitCode, 0) << count.err;
        EXPECT_EQ(count.out, "0\n");
        return;
    }
    pdftest::ExpectPdfinfoPages(out.hostPath, pages, format.points);
    pdftest::ExpectMutoolRenders(out.hostPath);
}

std::string CaseName(const testing::TestParamInfo<FileCase>& info)
{
    return std::to_string(std::get<0>(info.param)) + "Pages" + (std::get<1>(info.param) ? "Deflated" : "Plain") +
           std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentReaders,
                         testing::Combine(testing::Values(0, 1, 3, 1000), testing::Bool(),
                                          testing::ValuesIn(kNamedFormats)),
                         CaseName);

}  // namespace
