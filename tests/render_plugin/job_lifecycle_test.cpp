// The job and page lifecycle of the rendering plug-in: the hand-over
// settings around a document, nested documents, text-run merging, the
// output's name and kind, and raster pages whose bands never arrived.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemEntryPoints.h"
#include "render_plugin/OemJob.h"
#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/render_fixture.h"
#include "tests/support/child_process.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/shell_folders.h"
#include "winplat/testing.h"

namespace {

std::string DocumentsFile(const std::string& name) { return std::string(std::getenv("WINPLAT_ROOT")) + "/Documents/" + name; }

std::string PdfPages(const std::string& path)
{
    int status = 0;
    std::string pages = vtest::RunCommand("pdfinfo '" + path + "' 2>&1 | sed -n 's/^Pages: *//p'", &status);
    return pages.empty() ? pages : pages.substr(0, pages.size() - 1);
}

TEST(JobLifecycle, TcfMarksTheJobAndANestedDocumentNeverReachesUnidrv)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions()), S_OK) << host.GetErrorText();
    EXPECT_EQ(vtest::GetSetting(u"Tcf"), u"<missing>");
    ASSERT_TRUE(host.StartDoc(u"Outer", 1));
    EXPECT_EQ(vtest::GetSetting(u"Tcf"), u"1");
    ASSERT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();

    host.GetCallLog().Clear();
    EXPECT_TRUE(host.StartDoc(u"Inner", 2));
    EXPECT_TRUE(host.GetCallLog().Find(UnidrvCaller::Unidrv, INDEX_DrvStartDoc).empty());
    ASSERT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.GetCallLog().Find(UnidrvCaller::Unidrv, INDEX_DrvSendPage).empty())
        << "pages go to the file, not to Unidrv";

    EXPECT_TRUE(host.EndDoc());
    EXPECT_EQ(vtest::GetSetting(u"Tcf"), u"0");
    EXPECT_EQ(PdfPages(DocumentsFile("Untitled.pdf")), "2") << "the inner document's page joined the outer one";
}

TEST(JobLifecycle, OnlyADocumentNameEndingInLowerCasePdfTurnsMergingOn)
{
    struct Case {
        const WCHAR* name;
        bool merge;
    } const cases[] = {
        {u"Invoice.pdf", true}, {u"invoice.PDF", false}, {u"Invoice", false},
        {u"a.pdf.txt", false},  {nullptr, false},
    };
    for (const Case& c : cases) {
        OemJob::StartJob(c.name);
        EXPECT_EQ(OemJob::IsMergeOn(), c.merge) << (c.name ? std::string(c.name, c.name + 0) : "null");
    }
}

TEST(JobLifecycle, TheOutputKindFollowsTheExtensionWhateverItsCase)
{
    struct Case {
        const WCHAR* path;
        int32_t kind;
    } const cases[] = {
        {u"C:\\a.pdf", OemJob::kOutputPdf},   {u"C:\\a.JPG", OemJob::kOutputJpeg},
        {u"C:\\a.jpeg", OemJob::kOutputJpeg}, {u"C:\\a.Bmp", OemJob::kOutputBmp},
        {u"C:\\a.tif", OemJob::kOutputTiff},  {u"C:\\a.TIFF", OemJob::kOutputTiff},
        {u"C:\\a.png", OemJob::kOutputPdf},   {u"C:\\jpg", OemJob::kOutputPdf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OemJob::GetOutputKindOf(c.path), c.kind);
}

TEST(JobLifecycle, EachOutputNameIsTheFirstThatDoesNotExistAndIsHandedBack)
{
    vtest::MakeFolders(u"C:\\Out");
    vtest::PutSetting(u"FileName", u"C:\\Out\\a.jpg");
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(OemJob::MakeOutputFileName(path));
    EXPECT_EQ(std::u16string(path), u"C:\\Out\\a.jpg");
    EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), u"C:\\Out\\a.jpg");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ASSERT_TRUE(OemJob::MakeOutputFileName(path));
    EXPECT_EQ(std::u16string(path), u"C:\\Out\\a (1).jpg") << "the next page image's name";
    EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), u"C:\\Out\\a (1).jpg");
}

// A raster page whose bands never reached the plug-in still ends, so that
// the next page's image never lands on it.
TEST(JobLifecycle, ARasterPageWithoutCapturedBandsStillEnds)
{
    vtest::PutSetting(u"flags", u"000000000001");
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions()), S_OK) << host.GetErrorText();
    host.GetDevice().SetImageProcessing(nullptr);
    ASSERT_TRUE(host.StartDoc(u"Raster", 1));
    for (int page = 0; page < 3; ++page)
        ASSERT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.EndDoc());
    EXPECT_EQ(PdfPages(DocumentsFile("Untitled.pdf")), "3");
}

// The document's first failure fails the page and the job, so that a file
// that could not be written is never taken for a printed one.
TEST(JobLifecycle, AnOutputFileThatCannotBeCreatedFailsThePageAndTheDocument)
{
    vtest::PutSetting(u"FileName", u"C:\\Missing\\a.pdf");
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions()), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Lost", 1));
    EXPECT_EQ(host.PrintPage(UnidrvPageProgram()), E_FAIL);
    EXPECT_STREQ(host.GetErrorText(), "DrvStartPage failed");
    EXPECT_FALSE(host.EndDoc());
    EXPECT_EQ(vtest::GetSetting(u"Tcf"), u"0");
}

// A PDF that could not be written whole (a full disk) fails the job and is
// removed; a file of the name that was there before is never touched.
TEST(JobLifecycle, APdfThatCannotBeWrittenWholeIsRemovedAndAnOlderFileStays)
{
    vtest::MakeFolders(u"C:\\Full");
    HANDLE older = CreateFileW(u"C:\\Full\\a.pdf", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(older, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(older, "keep", 4, &written, nullptr));
    CloseHandle(older);
    vtest::PutSetting(u"FileName", u"C:\\Full\\a.pdf");
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions()), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Full", 1));
    EXPECT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    winplat::test::FailFileWritesAfter(10);
    EXPECT_FALSE(host.EndDoc());
    winplat::test::ClearFileFaults();
    EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), u"C:\\Full\\a (1).pdf");
    EXPECT_EQ(GetFileAttributesW(u"C:\\Full\\a (1).pdf"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"C:\\Full\\a.pdf") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    HANDLE kept = CreateFileW(u"C:\\Full\\a.pdf", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char bytes[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(kept, bytes, sizeof bytes, &read, nullptr));
    CloseHandle(kept);
    EXPECT_EQ(std::string(bytes, read), "keep");
}

// A name without a file part names a folder: the default name goes there.
TEST(JobLifecycle, AFileNameWithoutAFilePartTakesTheDefaultNameInItsFolder)
{
    vtest::MakeFolders(u"C:\\Out");
    const struct {
        const WCHAR* fileName;
        const WCHAR* actual;
    } cases[] = {
        {u"C:\\Out\\", u"C:\\Out\\Untitled.pdf"},
        {u"C:\\Out/", u"C:\\Out/Untitled.pdf"},
        {u"C:", u"C:\\Untitled.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.actual, c.actual + std::char_traits<char16_t>::length(c.actual)));
        vtest::PutSetting(u"FileName", c.fileName);
        WCHAR path[MAX_PATH];
        EXPECT_TRUE(OemJob::MakeOutputFileName(path));
        EXPECT_EQ(std::u16string(path), c.actual);
    }
}

// A name on a drive without its root is relative to that drive's current
// folder, and its numbered names stay in that folder.
TEST(JobLifecycle, ADriveRelativeFileNameIsTakenInThatDrivesCurrentFolder)
{
    vtest::MakeFolders(u"C:\\Out\\Here");
    WCHAR before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, before), 0u);
    HANDLE taken = CreateFileW(u"C:\\y.pdf", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(taken, INVALID_HANDLE_VALUE);
    CloseHandle(taken);
    const struct {
        const WCHAR* current;
        const WCHAR* fileName;
        const WCHAR* actual;
    } cases[] = {
        {u"C:\\Out\\Here", u"C:", u"C:\\Out\\Here\\Untitled.pdf"},
        {u"C:\\Out\\Here", u"C:a.pdf", u"C:\\Out\\Here\\a.pdf"},
        {u"C:\\Out\\Here", u"c:..\\b.pdf", u"C:\\Out\\b.pdf"},
        // Another drive current: C: is at its root, where y.pdf is taken.
        {before, u"C:y.pdf", u"C:\\y (1).pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.actual, c.actual + std::char_traits<char16_t>::length(c.actual)));
        ASSERT_TRUE(SetCurrentDirectoryW(c.current));
        vtest::PutSetting(u"FileName", c.fileName);
        WCHAR path[MAX_PATH];
        EXPECT_TRUE(OemJob::MakeOutputFileName(path));
        EXPECT_EQ(std::u16string(path), c.actual);
        EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), c.actual);
    }
    SetCurrentDirectoryW(before);
    DeleteFileW(u"C:\\y.pdf");
}

// A link that leads nowhere holds its name: the job takes the next number
// and never writes where the link leads.
TEST(JobLifecycle, ALinkThatLeadsNowhereIsATakenName)
{
    vtest::MakeFolders(u"C:\\Links");
    const std::string folder = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Links";
    ASSERT_EQ(symlink((folder + "/gone.pdf").c_str(), (folder + "/d.pdf").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/gone1.pdf").c_str(), (folder + "/d (1).pdf").c_str()), 0);
    vtest::PutSetting(u"FileName", u"C:\\Links\\d.pdf");
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(OemJob::MakeOutputFileName(path));
    EXPECT_EQ(std::u16string(path), u"C:\\Links\\d (2).pdf");
    ASSERT_TRUE(OemJob::ClaimOutputFileName(path));
    EXPECT_EQ(std::u16string(path), u"C:\\Links\\d (2).pdf");
    struct stat st;
    EXPECT_NE(lstat((folder + "/gone.pdf").c_str(), &st), 0);
    EXPECT_NE(lstat((folder + "/gone1.pdf").c_str(), &st), 0);
    for (const char* name : {"/d.pdf", "/d (1).pdf", "/d (2).pdf"})
        unlink((folder + name).c_str());
}

// The output is the file Windows makes of the requested name: a FileName
// that is missing or empty is "Untitled.pdf" in Documents, and the dots and
// blanks that end a name are dropped, as Windows drops them, so that the
// kind and the numbered names follow the extension the file really gets
// ("y.jpg." makes JPEG pages y.jpg, y (1).jpg, never a PDF named y.jpg).
TEST(JobLifecycle, TheOutputIsTheFileWindowsMakesOfTheRequestedName)
{
    vtest::MakeFolders(u"C:\\Out");
    HANDLE taken = CreateFileW(u"C:\\Out\\x.pdf", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(taken, INVALID_HANDLE_VALUE);
    CloseHandle(taken);
    WCHAR documents[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)));
    const std::u16string untitled = std::u16string(documents) + u"\\Untitled";
    const struct {
        const WCHAR* fileName;  // null: no value
        int32_t kind;
        std::u16string first;  // the names two pages (or two jobs) get
        std::u16string second;
    } cases[] = {
        {nullptr, OemJob::kOutputPdf, untitled + u".pdf", untitled + u" (1).pdf"},
        {u"", OemJob::kOutputPdf, untitled + u" (2).pdf", untitled + u" (3).pdf"},
        {u"C:\\Out\\y.jpg.", OemJob::kOutputJpeg, u"C:\\Out\\y.jpg", u"C:\\Out\\y (1).jpg"},
        {u"C:\\Out\\z.tif . ", OemJob::kOutputTiff, u"C:\\Out\\z.tif", u"C:\\Out\\z (1).tif"},
        {u"C:\\Out\\x.pdf.", OemJob::kOutputPdf, u"C:\\Out\\x (1).pdf", u"C:\\Out\\x (2).pdf"},
        {u"C:\\Out\\a.b.bmp", OemJob::kOutputBmp, u"C:\\Out\\a.b.bmp", u"C:\\Out\\a.b (1).bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first.begin(), c.first.end()));
        if (c.fileName)
            vtest::PutSetting(u"FileName", c.fileName);
        OemJob::StartJob(u"Names");
        EXPECT_EQ(OemJob::GetOutputKind(), c.kind);
        WCHAR path[MAX_PATH];
        EXPECT_TRUE(OemJob::ClaimOutputFileName(path));
        EXPECT_EQ(std::u16string(path), c.first);
        EXPECT_TRUE(OemJob::ClaimOutputFileName(path));
        EXPECT_EQ(std::u16string(path), c.second);
        EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), c.second);
    }
}

// Windows opens a name as it normalises it: a device's name behind ".",
// "..", "..." or blanks is still the device's. Such a name as the file's is
// numbered as any device's name; as a folder's it holds no file, and the
// name is refused (ERROR_INVALID_NAME, nothing made, ActualFileName the
// name); a last ".." names the folder before it.
TEST(JobLifecycle, ADeviceNameBehindADotComponentIsNeverAFile)
{
    vtest::MakeFolders(u"C:\\Out");
    const std::string out = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out";
    const struct {
        const WCHAR* fileName;
        const WCHAR* actual;
        bool named;
    } cases[] = {
        {u"C:\\Out\\aux.pdf", u"C:\\Out\\aux (1).pdf", true},
        {u"C:\\Out\\nul.d\\...", u"C:\\Out\\nul.d\\Untitled.pdf", false},
        {u"C:\\Out\\aux.pdf\\.", u"C:\\Out\\aux.pdf\\Untitled.pdf", false},
        {u"C:\\Out\\com1.pdf\\ .", u"C:\\Out\\com1.pdf\\Untitled.pdf", false},
        {u"C:\\Out\\nul\\x\\..", u"C:\\Out\\nul\\Untitled.pdf", false},
        {u"C:\\Out\\CON\\ ", u"C:\\Out\\CON\\Untitled.pdf", false},
        {u"C:\\Out\\CON\\..", u"C:\\Out\\Untitled.pdf", true},
        {u"C:\\Out\\CON\\..\\b.pdf", u"C:\\Out\\b.pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.actual, c.actual + std::char_traits<char16_t>::length(c.actual)));
        vtest::PutSetting(u"FileName", c.fileName);
        WCHAR path[MAX_PATH];
        EXPECT_EQ(OemJob::ClaimOutputFileName(path), c.named);
        if (!c.named) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        }
        EXPECT_EQ(std::u16string(path), c.actual);
        EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), c.actual);
        if (c.named)
            DeleteFileW(path);
    }
    int status = -1;
    EXPECT_EQ(vtest::RunCommand("ls -A '" + out + "'", &status), "") << "no file with a device's name";
}

// A name on a drive without its root is counted as the whole path it
// names: one too long for 259 characters there names no file, never a
// longer one than Windows can open.
TEST(JobLifecycle, ADriveRelativeNameTooLongAsAWholePathNamesNoFile)
{
    vtest::MakeFolders(u"C:\\Out\\Here");
    WCHAR before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Out\\Here"));
    // "C:" and 250 characters: 252 as given, 262 as the whole path.
    const std::u16string name = u"C:" + std::u16string(246, u'b') + u".pdf";
    vtest::PutSetting(u"FileName", name.c_str());
    WCHAR path[MAX_PATH];
    EXPECT_FALSE(OemJob::ClaimOutputFileName(path));
    EXPECT_EQ(std::u16string(path), u"");
    EXPECT_EQ(vtest::GetSetting(u"ActualFileName"), u"");
    EXPECT_FALSE(OemJob::MakeOutputFileName(path));
    int status = -1;
    const std::string here = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out/Here";
    EXPECT_EQ(vtest::RunCommand("ls -A '" + here + "'", &status), "");
    SetCurrentDirectoryW(before);
}

}  // namespace

namespace {

// A job whose EndDoc never came is finished when its device context goes,
// its last page kept; a device context of the same module that goes
// meanwhile leaves the job alone.
TEST(JobLifecycle, ADocumentWithoutEndDocIsFinishedWhenItsDeviceGoes)
{
    struct Leftovers {
        ~Leftovers()
        {
            DeleteFileW(u"C:\\NoEndDoc\\unended.pdf");
            RemoveDirectoryW(u"C:\\NoEndDoc");
            SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
        }
    } leftovers;
    vtest::MakeFolders(u"C:\\NoEndDoc");
    vtest::PutSetting(u"FileName", u"C:\\NoEndDoc\\unended.pdf");
    const std::string file = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/NoEndDoc/unended.pdf";
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions()), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Unended", 1));
    ASSERT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    {
        UnidrvHost other;  // another device context of the same plug-in
        ASSERT_EQ(other.Load(vtest::RenderOptions()), S_OK) << other.GetErrorText();
    }
    ASSERT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    EXPECT_EQ(PdfPages(file), "") << "still being written";

    DEVOBJ* devobj = host.GetDevice().GetDevObj();
    EXPECT_EQ(host.GetPlugin()->DisablePDEV(devobj), S_OK);
    EXPECT_EQ(PdfPages(file), "2");
    pdftest::ExpectQpdfClean(file);
}

// The module's unload runs under the loader lock, where neither the end of
// GDI+ nor the unloading of zlib may run: a document still open then is
// left as it is.
TEST(JobLifecycle, UnloadingTheModuleFinishesNoDocument)
{
    struct Leftovers {
        ~Leftovers()
        {
            OemJob::FinishDocument();
            DeleteFileW(u"C:\\Detach\\detach.pdf");
            RemoveDirectoryW(u"C:\\Detach");
            SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
            SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software");
        }
    } leftovers;
    pdftest::RegisterHostZlib();
    vtest::MakeFolders(u"C:\\Detach");
    vtest::PutSetting(u"FileName", u"C:\\Detach\\detach.pdf");
    OemJob::StartJob(u"detach.pdf");
    OemJob::CreateDocument();
    PdfDriverWriter* document = OemJob::GetDocument();
    ASSERT_NE(document, nullptr);
    OemJob::BeginPdfPage(*document);
    document->FillRectangle(1, 0, 0, 10, 10, 100, 100);
    document->EndPage();
    const int startups = winplat::test::CountGdiplusStartups();
    const size_t modules = winplat::test::CountLoadedModules();
    ASSERT_GE(startups, 1);
    ASSERT_GE(modules, 1u) << "zlib";

    EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_DETACH, nullptr));
    EXPECT_EQ(OemJob::GetDocument(), document);
    EXPECT_EQ(winplat::test::CountGdiplusStartups(), startups);
    EXPECT_EQ(winplat::test::CountLoadedModules(), modules);

    EXPECT_TRUE(OemJob::FinishDocument());
    EXPECT_EQ(winplat::test::CountGdiplusStartups(), startups - 1);
    EXPECT_EQ(winplat::test::CountLoadedModules(), modules - 1);
    pdftest::ExpectQpdfClean(std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Detach/detach.pdf");
}

}  // namespace
