// The first example, the job of the README's main command: a letter whose
// words a reader gets back, and whose picture in the README is what it
// prints now.
#include <fstream>
#include <iterator>

#include "tests/platform/image_decoders.h"
#include "tests/print/print_fixture.h"

namespace {

using vtest::PrintRun;

class PrintExample : public vtest::PrintTest
{
protected:
    static std::string Letter() { return std::string(VELLUM_SOURCE_DIR) + "/examples/1-letter.json"; }

    static bool ReadPngFile(const std::string& path, vtest::PngFacts* facts, std::string* message)
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return vtest::ReadPng(bytes, *facts, *message);
    }
};

TEST_F(PrintExample, TheLetterPrintsItsWordsWithoutAWarning)
{
    // As the README's main command leaves the platform folder.
    int status = -1;
    const std::string registered = vtest::RunCommand(std::string("bash ") + VELLUM_SOURCE_DIR +
                                                         "/scripts/register-zlib.sh --winreg " + VELLUM_BINARY_DIR +
                                                         "/bin/winreg 2>&1",
                                                     &status);
    ASSERT_EQ(status, 0) << registered;
    const std::string pdf = dir_.Join("letter.pdf");
    PrintRun run = Run(Letter() + " --output " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    EXPECT_EQ(QpdfCheck(pdf), 0);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    const std::string text = vtest::RunCommand("pdftotext '" + pdf + "' -", &status);
    ASSERT_EQ(status, 0);
    for (const char* words : {"Vellum Print Works", "Your first printed page", "Dear Ms Reader,",
                              "Καλημέρα σας· ευχαριστούμε για την εμπιστοσύνη σας.", "Letter paper, A4", "€ 85.30",
                              "https://vellum.example/terms", "Yours sincerely,"}) {
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
    // The Greek line is in an embedded face, the rest in standard fonts.
    const std::string fonts = vtest::RunCommand("pdffonts '" + pdf + "'", &status);
    EXPECT_NE(fonts.find("+DejaVuSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Times-Roman "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Helvetica-Bold "), std::string::npos) << fonts;
}

// The picture is made by the same script the test runs; pdftoppm renders a
// PDF alike each time, so that any pixel that differs is a change to what
// the letter prints.
TEST_F(PrintExample, TheReadmePictureIsWhatTheLetterPrintsNow)
{
    const std::string fresh = dir_.Join("fresh.png");
    int status = -1;
    const std::string out = vtest::RunCommand(std::string("bash ") + VELLUM_SOURCE_DIR +
                                                  "/scripts/make-example-picture.sh --build " + VELLUM_BINARY_DIR +
                                                  " --output " + fresh + " 2>&1",
                                              &status);
    ASSERT_EQ(status, 0) << out;
    vtest::PngFacts now, committed;
    std::string message;
    ASSERT_TRUE(ReadPngFile(fresh, &now, &message)) << message;
    ASSERT_TRUE(ReadPngFile(std::string(VELLUM_SOURCE_DIR) + "/docs/example-letter.png", &committed, &message))
        << message;
    const char* regenerate = "docs/example-letter.png is not what examples/1-letter.json prints now: "
                             "run bash scripts/make-example-picture.sh and commit the picture";
    ASSERT_EQ(now.image.width, committed.image.width) << regenerate;
    ASSERT_EQ(now.image.height, committed.image.height) << regenerate;
    ASSERT_EQ(now.image.channels, committed.image.channels) << regenerate;
    size_t differing = 0;
    for (size_t i = 0; i < now.image.pixels.size(); ++i)
        differing += now.image.pixels[i] != committed.image.pixels[i];
    EXPECT_EQ(differing, 0u) << "bytes of " << now.image.pixels.size() << " differ; " << regenerate;
}

// The examples docs/job-format.md quotes are operations of the example
// files it names, so that what a reader copies prints as shown.
TEST_F(PrintExample, TheFormatsExamplesAreInTheFilesTheyName)
{
    // Without white space, so that the quote may break its lines elsewhere.
    auto squeezed = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '\n')
                out.push_back(c);
        return out;
    };
    const std::string doc = vtest::ReadText(std::string(VELLUM_SOURCE_DIR) + "/docs/job-format.md");
    const std::string intro = "Example (`examples/";
    size_t quotes = 0;
    for (size_t at = doc.find(intro); at != std::string::npos; at = doc.find(intro, at + 1)) {
        const size_t nameStart = at + intro.size() - std::string("examples/").size();
        const std::string name = doc.substr(nameStart, doc.find('`', nameStart) - nameStart);
        const size_t open = doc.find("```json\n", at);
        ASSERT_NE(open, std::string::npos) << name;
        const size_t close = doc.find("```", open + 8);
        const std::string quoted = squeezed(doc.substr(open + 8, close - open - 8));
        const std::string file = squeezed(vtest::ReadText(std::string(VELLUM_SOURCE_DIR) + "/" + name));
        ASSERT_FALSE(file.empty()) << name;
        const std::string opStart = "{\"op\":";
        for (size_t op = quoted.find(opStart); op != std::string::npos;) {
            size_t next = quoted.find("," + opStart, op);
            std::string one = quoted.substr(op, next == std::string::npos ? std::string::npos : next - op);
            EXPECT_NE(file.find(one), std::string::npos) << name << " does not hold " << one;
            ++quotes;
            op = next == std::string::npos ? next : next + 1;
        }
    }
    EXPECT_GE(quotes, 12u);
}

}  // namespace
