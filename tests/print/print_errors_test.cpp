// What vellum-print says about jobs it cannot print, and where.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "tests/print/print_fixture.h"
#include "host/print/PrintPaper.h"
#include "tests/render_plugin/render_fixture.h"

namespace {

using vtest::PrintRun;

class PrintErrors : public vtest::PrintTest
{
};

TEST_F(PrintErrors, AJobFileThatIsNotAJobIsRefusedWithWhereItIsWrong)
{
    struct Case {
        const char* text;
        const char* says;
    } const cases[] = {
        {"{\n  \"pages\": [\n    {} {}\n  ]\n}", ":3:8: syntax error"},
        {"{\"pages\": [", ":1:12: syntax error"},
        {"{\"document\": \"x\"}", ": \"pages\" must be a list of pages"},
        {"{\"pages\": [], \"title\": 1}", ": unknown field \"title\""},
        {"{\"pages\": [{\"paper\": \"a9\"}]}", ": page 1: \"paper\" must be a paper id from 1 to 22"},
        {"{\"pages\": [{}, {\"drawing\": [{\"op\": \"circle\"}]}]}",
         ": page 2, drawing 1: unknown operation \"circle\" (known: fill-rect"},
        {"{\"pages\": [{\"drawing\": [{\"x\": 1}]}]}", ": page 1, drawing 1: an operation must be an object"},
        {"{\"pages\": [{\"drawing\": [{\"op\": \"fill-rect\", \"x\": 1, \"y\": 2, \"width\": 3, \"height\": 4, "
         "\"colour\": \"red\"}]}]}",
         ": page 1, drawing 1 (fill-rect): \"colour\" must be a colour \"#RRGGBB\""},
        // A field given twice would have its first value dropped unread.
        {"{\"pages\": [{}, {\"paper\": \"a4\", \"paper\": \"a5\"}]}", ": page 2: the field \"paper\" is given twice"},
        {"{\"pages\": [{\"drawing\": [{\"op\": \"line\", \"from\": [0, 0], \"to\": [1, 1], \"colour\": \"#000000\"},\n"
         "  {\"op\": \"line\", \"from\": [0, 0], \"to\": [1, 1], \"colour\": \"#000000\", \"colour\": \"#FFFFFF\"}]}]}",
         ": page 1, drawing 2 (line): the field \"colour\" is given twice"},
        {"{\"pages\": [{\"drawing\": [{\"op\": \"stroke-path\", \"path\": [[\"rect\", 0, 0, 1, 1]], "
         "\"colour\": \"#000000\", \"pen\": {\"width\": 1, \"width\": 2}}]}]}",
         ": page 1, drawing 1 (stroke-path): the field \"width\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string job = JobFile(c.text);
        PrintRun run = Run(job + " --output " + dir_.Join("never.pdf"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(job + c.says), std::string::npos) << run.err;
    }
}

TEST_F(PrintErrors, AHostileJobFileIsRefusedWithWhereItIsWrong)
{
    const std::string line = "{\"pages\": [{\"drawing\": [{\"op\": \"line\", \"from\": ";
    // Five levels are open where "from" begins; its 60th list is the 65th.
    const std::string deep = line + std::string(8000, '[') + std::string(8000, ']') + "}]}]}";
    const std::string deepAt = ":1:" + std::to_string(line.size() + 60) + ": lists and objects nested deeper than 64 levels";
    struct Case {
        std::string text;
        std::string says;
    } const cases[] = {
        {deep, deepAt},
        {"{\"pages\": [" + std::string(5000, '{') + "]}", ":1:" + std::to_string(11 + 63) + ": lists and objects"},
        {std::string("{\"pages\": []}\0garbage", 21), ":1:14: a NUL byte is not part of a job file"},
        {std::string("\xFF\xFE{\0\"\0p\0", 8),
         ":1:1: the job file is UTF-16 (it begins with a UTF-16 byte order mark)"},
        {std::string("\xFE\xFF\0{\0\"", 6), ":1:1: the job file is UTF-16"},
        {std::string("{\"pages\": [{}]}\n\0{\"pages\": [{}]}", 32), ":2:1: a NUL byte"},
        {"{\"pages\": [{}]} {\"pages\": [{}]}", ":1:17: syntax error"},
        {"{\"pages\": [{}]}\n\n  x", ":3:3: syntax error"},
        {"{\"pages\": [{\"paper\": 1e400}]}", ":1:26: number overflow parsing '1e400'"},
        {"{\"pages\": [{}], \"pages\": []}", ": the field \"pages\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string job = JobFile(c.text);
        PrintRun run = Run(job + " --output " + dir_.Join("never.pdf"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(job + c.says), std::string::npos) << run.err;
        EXPECT_NE(access(dir_.Join("never.pdf").c_str(), F_OK), 0);
    }
}

// A page's gradients may shade four times its area, each triangle counting
// the rectangle that holds it, on the page, and two pixels a row: past that
// the job is refused as it is read, naming the page and the operation; up
// to it, it prints.
//
// count entries of a gradient-fill, each over the corners (a, b, c, d
// clockwise from the top left) of the rectangle from (left, top) to (right,
// bottom), the i-th moved right by (i % 800) / 4 points when stepped.
std::string GradientOp(const char* mode, int count, const char* entry, double left, double top, double right,
                       double bottom, bool stepped = false)
{
    std::string vertices, mesh;
    for (int i = 0; i < count; ++i) {
        const double dx = stepped ? (i % 800) * 0.25 : 0;
        const std::string l = std::to_string(left + dx), r = std::to_string(right + dx);
        const std::string t = std::to_string(top), b = std::to_string(bottom);
        vertices += std::string(i ? ", " : "") + "[" + l + ", " + t + ", \"#FF0000\"], [" + r + ", " + t +
                    ", \"#00FF00\"], [" + r + ", " + b + ", \"#0000FF\"], [" + l + ", " + b + ", \"#FFFF00\"]";
        std::string e;
        for (const char* p = entry; *p; ++p)
            e += *p >= 'a' && *p <= 'd' ? std::to_string(4 * i + (*p - 'a')) : std::string(1, *p);
        mesh += std::string(i ? ", " : "") + e;
    }
    return std::string("{\"op\": \"gradient-fill\", \"mode\": \"") + mode + "\", \"vertices\": [" + vertices +
           "], \"mesh\": [" + mesh + "]}";
}

TEST_F(PrintErrors, GradientsThatWouldShadeAPageMoreThanFourTimesOverAreRefused)
{
    ASSERT_EQ(GetPrintPaper(FindPrintPaper("a7")).width, 850);
    // Rectangles over all of an A7 page (and far beyond it: only the page
    // counts), a rectangle of one device pixel, and rectangles beside the
    // page.
    auto rects = [](int n) { return GradientOp("horizontal", n, "[a, c]", -1e6, -1e6, 1e6, 1e6); };
    const std::string pixel = GradientOp("vertical", 1, "[a, c]", 10, 10, 10.25, 10.25);
    const std::string beside = GradientOp("horizontal", 2000, "[a, c]", 300, 0, 5000, 5000);
    // Triangles whose rectangles are 800 of the page's 850 pixels wide, 802
    // with their rows' two, and the page's height.
    auto triangles = [](int n) { return GradientOp("triangles", n, "[a, b, c]", -500, -500, 200, 900); };
    // Triangles one pixel wide and the page's height, each in a column of
    // its own, count three times the height: four page areas hold
    // 4 x 850 / 3 = 1133.3 of them.
    auto slivers = [](int n) {
        std::string ops;
        for (int done = 0; done < n; done += 800)
            ops += std::string(done ? ", " : "") +
                   GradientOp("triangles", std::min(800, n - done), "[a, b, d]", 0, -10, 0.25, 400, true);
        return ops;
    };
    auto page = [](const std::string& drawing) { return "{\"paper\": \"a7\", \"drawing\": [" + drawing + "]}"; };
    const char* const kRefused = "the page's gradients would shade more than 4 times its area";
    struct Case {
        const char* name;
        std::string pages;
        const char* where;  // null: printed
    } const cases[] = {
        {"four page areas of rectangles", page(rects(4)), nullptr},
        {"four page areas and a pixel", page(rects(4) + ", " + pixel), ": page 1, drawing 2 (gradient-fill): "},
        {"five page areas in one operation", page(rects(5)), ": page 1, drawing 1 (gradient-fill): "},
        {"triangles whose rectangles and rows hold the page four times", page(triangles(4)), nullptr},
        {"eight such triangles", page(triangles(8)), ": page 1, drawing 1 (gradient-fill): "},
        {"1133 slivers", page(slivers(1133)), nullptr},
        {"1134 slivers", page(slivers(1134)), ": page 1, drawing 2 (gradient-fill): "},
        {"rectangles beside the page cost nothing", page(rects(4) + ", " + beside), nullptr},
        {"each page has its own", page(rects(4)) + ", " + page(triangles(4)), nullptr},
        {"on the second page", page("") + ", " + page(rects(2) + ", " + triangles(3)),
         ": page 2, drawing 2 (gradient-fill): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string job = JobFile("{\"pages\": [" + c.pages + "]}");
        const std::string output = dir_.Join("gradients.pdf");
        PrintRun run = Run(job + " --output " + output);
        if (!c.where) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(access(output.c_str(), F_OK), 0);
            unlink(output.c_str());
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(job + c.where + kRefused), std::string::npos) << run.err;
        EXPECT_NE(access(output.c_str(), F_OK), 0);
    }
}

TEST_F(PrintErrors, AJobFileIsReadAPageAtATimeAfterItIsCheckedWhole)
{
    std::string job = JobFile("{\"pages\": [{\"paper\": \"a5\"}, {}, {\"paper\": 1}], \"document\": \"Late\"}");
    PrintJobHeader header;
    std::string error;
    ASSERT_TRUE(ScanPrintJobFile(job, &header, &error)) << error;
    EXPECT_EQ(header.pageCount, 3u);
    EXPECT_TRUE(header.hasDocumentName);
    EXPECT_EQ(header.documentName, u"Late");
    EXPECT_EQ(header.firstPaperId, 6);
    std::vector<int32_t> papers;
    auto keep = [&papers](size_t number, PrintJobPage& page) {
        papers.push_back(page.paperId);
        return number < 2;  // stops after the second page
    };
    EXPECT_FALSE(ReadPrintJobPages(job, keep, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(papers, (std::vector<int32_t>{6, kPrintDefaultPaper}));
    // A fault on the last page is found before any page is handed over.
    std::string bad = JobFile("{\"pages\": [{}, {}, {\"paper\": \"a9\"}]}");
    EXPECT_FALSE(ScanPrintJobFile(bad, &header, &error));
    EXPECT_NE(error.find(bad + ": page 3: \"paper\""), std::string::npos) << error;
}

// A paper id is a whole number however it is written (JSON's 5 and 5.0 are
// one number); a name is matched without regard to letter case.
TEST_F(PrintErrors, APaperIsFoundByItsIdWrittenAnyWayOrByEitherName)
{
    const struct {
        const char* paper;
        int32_t id;  // 0: refused
    } cases[] = {
        {"5", 5},      {"5.0", 5},         {"1.8e1", 18},        {"\"05\"", 5},     {"\"usletter\"", 18},
        {"\"Letter\"", 18}, {"\"LEDGER\"", 20}, {"\"Manual\"", 22}, {"5.5", 0},        {"-5", 0},
        {"0", 0},      {"23.0", 0},        {"\"A4 \"", 0},       {"true", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        PrintJob job;
        std::string error;
        const bool read = ParsePrintJob(std::string("{\"pages\": [{\"paper\": ") + c.paper + "}]}", "job.json", &job,
                                        &error);
        if (c.id == 0) {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find("job.json: page 1: \"paper\" must be a paper id from 1 to 22"), std::string::npos)
                << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(job.pages[0].paperId, c.id);
    }
}

TEST_F(PrintErrors, AMissingJobFileOrAWrongCommandLineIsAUsageError)
{
    struct Case {
        std::string args;
        const char* says;
    } const cases[] = {
        {dir_.Join("absent.json"), "absent.json: cannot read the job file: No such file or directory"},
        {"", "no job file"},
        {JobFile("{\"pages\": []}") + " --paper letterish", "unknown paper \"letterish\""},
        {JobFile("{\"pages\": []}") + " --colour", "unknown option --colour"},
        {JobFile("{\"pages\": []}") + " --output", "--output needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        PrintRun run = Run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(PrintErrors, APlugInThatCannotBeLoadedIsNamed)
{
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ParsePrintJob(vtest::PagesJob(1), "job", &job, &error)) << error;
    PrintRunOptions options;
    options.moduleName = u"nosuchdrv";
    PrintResult result = PlayPrintJob(job, options);
    EXPECT_EQ(result.outcome, PrintOutcome::kFailed);
    EXPECT_NE(result.error.find("cannot load the rendering plug-in nosuchdrv"), std::string::npos) << result.error;
}

TEST_F(PrintErrors, TheRegistryRootOptionKeepsRunsApart)
{
    vtest::TempDir root("vellum-print-root");
    std::string output = dir_.Join("rooted.pdf");
    PrintRun run = Print(vtest::PagesJob(1), "--registry-root " + root.Path() + " --output " + output);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(vtest::ReadText(root.Join("registry.db")).empty(), false) << "the settings went to that root";
    EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), u"<missing>") << "and not to the test's own";
}

// A registry database that another writer holds, that is damaged or that
// belongs to another program fails the job (and winreg) with what is wrong
// and where, instead of waiting for good or naming no file.
TEST_F(PrintErrors, ARegistryThatIsHeldDamagedOrForeignFailsNamingIt)
{
    struct Case {
        const char* what;
        std::string setup;  // shell commands making DB (the database), run in the test's folder
        const char* says;
    } const cases[] = {
        {"held", "( (printf 'PRAGMA journal_mode=WAL;\\nBEGIN EXCLUSIVE;\\nCREATE TABLE t(x);\\n"
                 ".shell echo $PPID >DB.pid\\n'; sleep 30) | sqlite3 DB ) >/dev/null 2>&1 & "
                 "while [ ! -s DB.pid ]; do sleep 0.1; done",
         "is held by another writer"},
        {"damaged", "printf 'not a database, only text that fills the first page of one......' >DB", "is damaged"},
        {"foreign", "sqlite3 DB 'CREATE TABLE keys(x); CREATE TABLE vals(y);'", "is a database of another layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vtest::TempDir root((std::string("vellum-print-registry-") + c.what).c_str());
        std::string db = root.Join("registry.db");
        std::string setup = c.setup;
        for (size_t at; (at = setup.find("DB")) != std::string::npos;)
            setup.replace(at, 2, "'" + db + "'");
        int status = -1;
        vtest::RunCommand(setup, &status);
        PrintRun run = Print(vtest::PagesJob(1), "--registry-root " + root.Path() + " --output " + dir_.Join("r.pdf"));
        std::string winreg;
        int winregStatus = -1;
        winreg = vtest::RunCommand(std::string(VELLUM_BINARY_DIR) + "/bin/winreg --root " + root.Path() +
                                       " query 'HKCU\\Software' 2>&1",
                                   &winregStatus);
        vtest::RunCommand("[ -e '" + db + ".pid' ] && kill $(cat '" + db + ".pid')", &status);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("the registry " + db + " " + c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(winregStatus, 1) << winreg;
        EXPECT_NE(winreg.find("the registry " + db + " " + c.says), std::string::npos) << winreg;
    }
}

}  // namespace

namespace {

// The spooler's job counter in the root that is a folder or a FIFO fails the
// job naming it, at once.
TEST_F(PrintErrors, AJobCounterThatIsNoFileFailsNamingIt)
{
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        vtest::TempDir root((std::string("vellum-print-counter-") + kind).c_str());
        const std::string counter = root.Join("spooler-job-id");
        if (std::string(kind) == "folder")
            ASSERT_EQ(mkdir(counter.c_str(), 0700), 0);
        else
            ASSERT_EQ(mkfifo(counter.c_str(), 0600), 0);
        PrintRun run = Print(vtest::PagesJob(1), "--registry-root " + root.Path() + " --output " + dir_.Join("c.pdf"));
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("the spooler's job counter " + counter), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("the UI plug-in refused"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        rmdir(counter.c_str());
        unlink(counter.c_str());
    }
}

// A registry without the zlib registration (an empty database) still
// prints, uncompressed, and says so; with zlib registered it says nothing.
TEST_F(PrintErrors, APdfWrittenWithoutZlibIsWarnedOf)
{
    const std::string kDrawn = R"({"pages": [{"drawing": [{"op": "fill-rect", "x": 72, "y": 72, "width": 200, )"
                               R"("height": 100, "colour": "#1F4E79"}]}]})";
    vtest::TempDir root("vellum-print-no-zlib");
    vtest::WriteText(root.Join("registry.db"), "");
    const std::string pdf = dir_.Join("plain.pdf");
    PrintRun run = Print(kDrawn, "--registry-root " + root.Path() + " --output " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: the PDF was written without compression: zlib is not registered"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(vtest::ReadText(pdf).find("/FlateDecode"), std::string::npos);

    int status = -1;
    std::string out = vtest::RunCommand(std::string("bash ") + VELLUM_SOURCE_DIR + "/scripts/register-zlib.sh --winreg " +
                                            VELLUM_BINARY_DIR + "/bin/winreg --root " + root.Path() + " 2>&1",
                                        &status);
    ASSERT_EQ(status, 0) << out;
    const std::string deflated = dir_.Join("deflated.pdf");
    run = Print(kDrawn, "--registry-root " + root.Path() + " --output " + deflated);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("without compression"), std::string::npos) << run.err;
    EXPECT_NE(vtest::ReadText(deflated).find("/FlateDecode"), std::string::npos);
    EXPECT_EQ(QpdfCheck(deflated), 0);
    // Page images need no zlib.
    vtest::TempDir imageRoot("vellum-print-no-zlib-images");
    vtest::WriteText(imageRoot.Join("registry.db"), "");
    const std::string image = dir_.Join("page.bmp");
    run = Print(kDrawn, "--registry-root " + imageRoot.Path() + " --output " + image);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("without compression"), std::string::npos) << run.err;
}

}  // namespace
