// Text in TrueType faces through vellum-print, job files of this folder:
// every PDF passes qpdf --check; pdffonts lists each embedded face as a
// subset (AAAAAx+Name, CID TrueType, Identity-H, embedded, subset, with its
// ToUnicode map); pdftotext and mutool give the text back; every FontFile2
// passes ots-sanitize without a word, and FreeType finds in it the used
// glyphs with the source font's points and the others empty; pdftoppm and
// mutool render it without complaint. Faces that must not be embedded
// (licence, CFF outlines) fall back to a standard font with their text.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/pdf/occurrences.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

struct EmbedJob {
    const char* name;
    // Lines of text the readers must find (spaces collapsed).
    std::vector<std::string> texts;
    // PostScript names that must be embedded, and those that must not.
    std::vector<std::string> embedded;
    std::vector<std::string> notEmbedded;
    // A renderer's warning that the job's font itself calls for ("" none).
    std::string fontWarning;
    // Fonts whose source file ots-sanitize refuses too (checked): their
    // subsets keep the fault that was put in them.
    std::vector<std::string> brokenSources;
};

std::string Collapse(const std::string& text)
{
    std::string out;
    for (char c : text) {
        char d = (c == '\n' || c == '\f' || c == '\t') ? ' ' : c;
        if (d != ' ' || (!out.empty() && out.back() != ' '))
            out += d;
    }
    return out;
}

// The lines of a reader's complaints, less those naming the font that
// calls for them, and mutool's note that it was built without colour
// management (about the reader, not the file).
std::string WithoutWarnings(const std::string& err, const std::string& font)
{
    std::string kept;
    for (size_t start = 0; start < err.size();) {
        size_t end = err.find('\n', start);
        std::string line = err.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        bool expected = line == "warning: ICC support is not available\n" ||
                        (!font.empty() && (line.find(font) != std::string::npos ||
                                           line.find("cannot render glyph") != std::string::npos ||
                                           line.find("... repeated") != std::string::npos));
        if (!expected)
            kept += line;
        start = end == std::string::npos ? end : end + 1;
    }
    return kept;
}

// PostScript name -> font file, of the installed fonts and the fixtures.
std::multimap<std::string, std::string> FontFiles()
{
    std::multimap<std::string, std::string> files;
    const std::string fixtures = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/fonts/";
    pdftest::ToolRun list = pdftest::RunCommand("{ fc-list --format '%{postscriptname}\\t%{file}\\n'; fc-scan "
                                                "--format '%{postscriptname}\\t%{file}\\n' '" +
                                                fixtures + "'; }");
    std::regex row("([^\t\n]+)\t([^\n]+)");
    for (std::sregex_iterator it(list.out.begin(), list.out.end(), row), end; it != end; ++it)
        files.emplace((*it)[1], (*it)[2]);
    // fontconfig reports this one's name cleaned of its spaces.
    files.emplace("VF Spaced (1) #2", fixtures + "vf-spaced.ttf");
    return files;
}

class Face
{
public:
    Face(FT_Library library, const std::string& path, const std::string* bytes)
    {
        if (bytes)
            ok_ = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                                     static_cast<FT_Long>(bytes->size()), 0, &face_) == 0;
        else
            ok_ = FT_New_Face(library, path.c_str(), 0, &face_) == 0;
    }
    ~Face()
    {
        if (ok_)
            FT_Done_Face(face_);
    }
    bool Ok() const { return ok_; }
    long Glyphs() const { return ok_ ? face_->num_glyphs : 0; }
    // Points and on-curve flags in font units; false when FreeType fails.
    bool Outline(unsigned glyph, std::vector<long>& points) const
    {
        points.clear();
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return false;
        const FT_Outline& outline = face_->glyph->outline;
        for (int i = 0; i < outline.n_points; ++i) {
            points.push_back(outline.points[i].x);
            points.push_back(outline.points[i].y);
            points.push_back(outline.tags[i] & 1);
        }
        return true;
    }

private:
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

void PrintTo(const EmbedJob& job, std::ostream* os) { *os << job.name; }

class Embedding : public testing::TestWithParam<EmbedJob>
{
};

TEST_P(Embedding, ReadersFindTheSubsetsAndTheText)
{
    pdftest::ExpectReadersPresent();
    const EmbedJob& job = GetParam();
    vtest::TempDir dir;
    const std::string jobPath = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + job.name + ".json";
    const std::string pdf = dir.Join(std::string(job.name) + ".pdf");
    pdftest::ToolRun print = pdftest::RunCommand(std::string(VELLUM_BINARY_DIR) + "/bin/vellum-print '" + jobPath +
                                                 "' --output '" + pdf + "'");
    ASSERT_EQ(print.exitCode, 0) << print.err << print.out;
    ASSERT_TRUE(pdftest::HostFileExists(pdf)) << print.out;
    pdftest::ExpectQpdfClean(pdf);
    pdftest::ToolRun raster = pdftest::RunCommand("pdftoppm -r 72 -png '" + pdf + "' '" + dir.Join("page") + "'");
    EXPECT_EQ(raster.exitCode, 0);
    EXPECT_EQ(WithoutWarnings(raster.err, job.fontWarning), "") << "pdftoppm";
    pdftest::ToolRun draw = pdftest::RunCommand("mutool draw -q -r 36 -o '" + dir.Join("m%d.png") + "' '" + pdf + "'");
    EXPECT_EQ(draw.exitCode, 0);
    EXPECT_EQ(WithoutWarnings(draw.err, job.fontWarning), "") << "mutool draw";

    // pdffonts: every CID font a subset with its file and map; the names.
    pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + pdf + "'");
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    EXPECT_EQ(fonts.err, "");
    std::set<std::string> embedded;
    int cidRows = 0;
    std::regex cidRow("\n([A-Z]{6})\\+(.+?) +CID TrueType +Identity-H +(\\w+) +(\\w+) +(\\w+)");
    for (std::sregex_iterator it(fonts.out.begin(), fonts.out.end(), cidRow), end; it != end; ++it) {
        EXPECT_EQ((*it)[3].str() + (*it)[4].str() + (*it)[5].str(), "yesyesyes") << (*it)[0];
        embedded.insert((*it)[2]);
        ++cidRows;
    }
    EXPECT_EQ(embedded.size(), job.embedded.size()) << fonts.out;
    for (const std::string& name : job.embedded)
        EXPECT_EQ(embedded.count(name), 1u) << name << "\n" << fonts.out;
    for (const std::string& name : job.notEmbedded)
        EXPECT_EQ(fonts.out.find(name), std::string::npos) << name << "\n" << fonts.out;
    // Nothing else but the standard fonts without their files.
    size_t rows = 0;
    for (size_t start = fonts.out.find('\n', fonts.out.find("\n---") + 1) + 1; start < fonts.out.size();) {
        size_t end = fonts.out.find('\n', start);
        std::string row = fonts.out.substr(start, end - start);
        if (!row.empty() && row.find(" CID TrueType ") == std::string::npos)
            EXPECT_NE(row.find(" Type 1 "), std::string::npos) << row;
        rows += !row.empty();
        start = end == std::string::npos ? end : end + 1;
    }
    EXPECT_GE(rows, embedded.size());

    // The text, from both readers.
    pdftest::ToolRun text = pdftest::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -");
    EXPECT_EQ(text.err, "");
    pdftest::ToolRun mutext = pdftest::RunCommand("mutool draw -q -F txt -o - '" + pdf + "'");
    const std::string poppler = Collapse(text.out), mupdf = Collapse(mutext.out);
    for (const std::string& line : job.texts) {
        EXPECT_NE(poppler.find(line), std::string::npos) << line << "\npdftotext: " << text.out;
        EXPECT_NE(mupdf.find(line), std::string::npos) << line << "\nmutool: " << mutext.out;
    }

    // Every FontFile2: ots-sanitize without a word; FreeType's outlines of
    // the glyphs the /W array lists are the source's, and a glyph that no
    // text used is empty.
    const std::string bytes = pdftest::ReadHostFile(pdf);
    std::multimap<std::string, std::string> sources = FontFiles();
    struct Library {
        FT_Library handle = nullptr;
        ~Library()
        {
            if (handle)
                FT_Done_FreeType(handle);
        }
    } freetype;
    ASSERT_EQ(FT_Init_FreeType(&freetype.handle), 0);
    FT_Library library = freetype.handle;
    std::regex descriptor("/FontName /([A-Z]{6})\\+(\\S+) [^>]*/FontFile2 (\\d+) 0 R");
    int checked = 0;
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), descriptor), end; it != end; ++it) {
        const std::string tag = (*it)[1];
        const std::string name = (*it)[2];
        const std::string number = (*it)[3];
        const std::string file = dir.Join("font" + number + ".ttf");
        pdftest::ToolRun extract = pdftest::RunCommand("( qpdf --show-object=" + number +
                                                       " --filtered-stream-data '" + pdf + "' > '" + file + "' )");
        ASSERT_EQ(extract.exitCode, 0) << extract.err;
        pdftest::ToolRun ots = pdftest::RunCommand("ots-sanitize '" + file + "' '" + file + ".ots'");
        bool brokenSource = false;
        for (const std::string& broken : job.brokenSources)
            brokenSource = brokenSource || broken == name;
        if (!brokenSource) {
            EXPECT_EQ(ots.exitCode, 0) << name << ": " << ots.err << ots.out;
            EXPECT_EQ(ots.err, "") << name;
        }

        // The glyphs the CID font lists.
        // (By its subset tag: two subsets may share a name, Times New Roman
        // and Liberation Serif.)
        const std::string cidStart = tag + "+" + name + " /Subtype /CIDFontType2 /FontDescriptor ";
        size_t at = bytes.find(cidStart);
        ASSERT_NE(at, std::string::npos) << name;
        size_t listStart = bytes.find(" /W [", at);
        size_t listEnd = bytes.find(" ] /CIDSystemInfo", at);
        ASSERT_TRUE(listStart != std::string::npos && listEnd != std::string::npos && listStart < listEnd) << name;
        std::set<unsigned> used;
        std::regex entry(" (\\d+) \\[");
        const std::string list = bytes.substr(listStart + 5, listEnd - listStart - 5);
        for (std::sregex_iterator e(list.begin(), list.end(), entry), end2; e != end2; ++e)
            used.insert(static_cast<unsigned>(std::stoul((*e)[1])));
        ASSERT_FALSE(used.empty()) << name;

        // The PDF name's #xx back to bytes: the font's PostScript name.
        std::string unescaped;
        for (size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '#' && i + 2 < name.size()) {
                unescaped += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                unescaped += name[i];
            }
        }
        const std::string subsetBytes = pdftest::ReadHostFile(file);
        Face subset(library, "", &subsetBytes);
        ASSERT_TRUE(subset.Ok()) << name;
        // Among the files of that name, the one with as many glyphs.
        std::string sourcePath;
        auto range = sources.equal_range(unescaped);
        for (auto s = range.first; s != range.second && sourcePath.empty(); ++s) {
            Face candidate(library, s->second, nullptr);
            if (candidate.Ok() && candidate.Glyphs() == subset.Glyphs())
                sourcePath = s->second;
        }
        ASSERT_FALSE(sourcePath.empty()) << unescaped;
        if (brokenSource) {
            pdftest::ToolRun source = pdftest::RunCommand("ots-sanitize '" + sourcePath + "' '" + file + ".src'");
            EXPECT_NE(source.exitCode, 0) << sourcePath << " passes ots-sanitize: its subset must too";
        }
        Face original(library, sourcePath, nullptr);
        ASSERT_TRUE(original.Ok()) << sourcePath;
        bool wholeFont = name == "VFNoSubset";
        for (unsigned g = 1; g < static_cast<unsigned>(original.Glyphs()) && g < 4000; ++g) {
            std::vector<long> want, got;
            bool loaded = original.Outline(g, want);
            bool kept = subset.Outline(g, got);
            if (used.count(g) || wholeFont) {
                // A glyph the source's own reader refuses (its loca past
                // glyf) keeps the bytes that lie within glyf.
                if (loaded && !want.empty()) {
                    EXPECT_TRUE(kept) << name << " glyph " << g;
                    EXPECT_EQ(got, want) << name << " glyph " << g;
                }
            } else {
                // Neither used nor a component of a used glyph (those are
                // listed in /W too): no outline left.
                EXPECT_TRUE(got.empty()) << name << " glyph " << g << " kept its outline";
                if (!got.empty())
                    break;
            }
        }
        ++checked;
    }
    // One file a face: a face with missing glyphs is listed once more, for
    // the second font that shows them over the same file (its codes mapped
    // to glyphs by a CIDToGIDMap stream).
    EXPECT_EQ(checked + static_cast<int>(pdftest::Count(bytes, " /CIDToGIDMap ")), cidRows);
}

const EmbedJob kJobs[] = {
    // DejaVu's glyphs 255 and 256 (L and l with caron) lie either side of a
    // high byte of the glyph index.
    {"embed-dejavu-accents", {"Ça déjà vu: àéîõü ÆØÅ œŸ", "Ľudová ľalia ĽĽľľ"}, {"DejaVuSans"}, {}},
    {"embed-serif-styles",
     {"Serif regular text", "Serif bold text", "Serif italic text", "Serif bold italic text",
      // Droid Sans Fallback has no Latin: its bold and italic drawn.
      "粗体中文", "斜体中文"},
     {"LiberationSerif", "LiberationSerif-Bold", "LiberationSerif-Italic", "LiberationSerif-BoldItalic",
      "DroidSansFallback"},
     {}},
    {"embed-cyrillic", {"Съешь же ещё этих мягких булок", "Times: Жёлтый Ёж"}, {"DejaVuSans", "LiberationSerif-Bold"},
     {}},
    {"embed-cjk", {"中文字体嵌入测试", "日本語のテキスト"}, {"DroidSansFallback"}, {}},
    {"embed-opensymbol", {"∑∏√∞≈≠≤≥"}, {"OpenSymbol"}, {}},
    // The symbols are in neither the face nor its Unicode ranges: they are
    // drawn as outlines, not text, and the text around them stays. Times
    // keeps only a blank glyph (the thin space) in its subset, whose glyf
    // must still hold a byte.
    {"embed-outline-only", {"Done", "and away", "here", "Thin space and", "in Times"}, {"LiberationSerif"}, {}},
    // Fixtures: restricted and bitmap-only licences and CFF outlines fall
    // back to Helvetica with all their text; the others embed "AB...".
    {"embed-fixtures",
     {"ABC restricted", "ABC bitmaps", "ABC whole", "ABC cff", "ABC truncated", "ABX cycle", "ABY chain", "ABC loca",
      "ABC spaced"},
     // pdffonts shows the escaped name as the font's own bytes.
     {"VFNoSubset", "VFCycle", "VFChain", "VFTruncated", "VFLocaPast", "VF Spaced (1) #2"},
     // The composite cycle, which no reader can draw from the source font,
     // is broken in the subset: it passes ots-sanitize and renders without
     // a warning.
     {"VFRestricted", "VFBitmapOnly", "VFCff"}},
    // Damaged tables: the faults a subset would carry to every reader keep
    // the font out, its text in a standard font; those the subset mends (a
    // glyf of no bytes, empty or odd hinting tables, glyphs whose outlines
    // run past their bytes) embed it, with the mend; wrong checksums change
    // nothing.
    {"embed-damaged",
     {"ABC AAA", "ABC AAB", "ABC AAC", "ABC ABA", "ABC ABB", "ABC ABC", "ABC ACA", "ABC ACB", "ABC ACC", "ABC BAA",
      "ABC BAB", "ABC BAC", "ABC BBA", "ABC BBB", "ABC BBC", "ABC BCA", "ABC BCB", "ABC BCC", "ABC CAA", "ABC CAB"},
     {"VFGlyfEmpty", "VFHintsEmpty", "VFCvtOdd", "VFContoursPast", "VFPointsPast", "VFFlagsPast", "VFChecksums"},
     {"VFCmapEmpty", "VFCmapRecordsPast", "VFCmapSegmentsPast", "VFCmapUnsorted", "VFCmapRangePast",
      "VFCmap12GroupsPast", "VFCmap12PastGlyphs", "VFMaxpOne", "VFHMetricsZero", "VFHMetricsOver", "VFLocaFormatTwo",
      "VFHheaVersionTwo", "VFPostNamesPast"}},
};

INSTANTIATE_TEST_SUITE_P(Jobs, Embedding, testing::ValuesIn(kJobs), [](const testing::TestParamInfo<EmbedJob>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += *p == '-' ? '_' : *p;
    return name;
});

}  // namespace
