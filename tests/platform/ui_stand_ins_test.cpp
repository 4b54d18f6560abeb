// The user-interface and spooler stand-ins: resource strings, windows,
// message boxes, the save-as dialog, printers and jobs, the locale, 64-bit
// time and wide swscanf.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "winplat/crt_time.h"
#include "winplat/dialogs.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/locale.h"
#include "winplat/registry.h"
#include "winplat/resources.h"
#include "winplat/testing.h"
#include "winplat/windows.h"
#include "winplat/winspool.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Resources, LoadStringKeepsAtMost259Characters)
{
    // 300 characters is past the 259-character cap, so the copy stops at 259 even though the
    // buffer holds 400.
    static const std::u16string kLong(300, u'w');
    static const winplat::StringResource kStrings[] = {{1, u"short"}, {2, kLong.c_str()}};
    static const winplat::ModuleResources kTable = {kStrings, 2, nullptr, 0, nullptr, nullptr};
    // The instance value only keys the table registered for it. The different value tried below
    // was never registered and finds nothing.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x4400));
    winplat::RegisterModuleResources(instance, &kTable);
    WCHAR buffer[400];
    EXPECT_EQ(LoadStringW(instance, 2, buffer, 400), 259);
    EXPECT_EQ(std::u16string(buffer), std::u16string(259, u'w'));
    // A buffer of 3 keeps 2 characters plus the terminator, and the return counts only the 2.
    EXPECT_EQ(LoadStringW(instance, 1, buffer, 3), 2);
    EXPECT_EQ(std::u16string(buffer), u"sh");
    EXPECT_EQ(LoadStringW(instance, 1, buffer, 0), 0);
    // An id missing from a registered table returns 0 and sets ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(LoadStringW(instance, 9, buffer, 400), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x4404)), 1, buffer, 400), 0);
    // Registering nullptr removes the table, so id 1 is no longer found.
    winplat::RegisterModuleResources(instance, nullptr);
    EXPECT_EQ(LoadStringW(instance, 1, buffer, 400), 0);
}

TEST(Windows, ActiveWindowIsPerThreadAndNullByDefault)
{
    EXPECT_EQ(GetActiveWindow(), nullptr);
    HWND window = winplat::CreateFakeWindow(nullptr, u"main");
    // SetActiveWindow returns the window that was active before, null on this thread's first call.
    EXPECT_EQ(SetActiveWindow(window), nullptr);
    EXPECT_EQ(GetActiveWindow(), window);
    HWND seen = reinterpret_cast<HWND>(1);
    // seen starts as 1, so getting null proves the other thread ran and that the active window is
    // kept per thread.
    std::thread other([&] { seen = GetActiveWindow(); });
    other.join();
    EXPECT_EQ(seen, nullptr);
    // A handle no window owns is rejected with null and ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(SetActiveWindow(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x999))), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Destroying the active window also clears the thread's active window.
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    // SetWindowPos fails on a destroyed window but is still logged; it is the only call
    // TakeWindowCalls returns here.
    EXPECT_FALSE(SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE));
    std::vector<winplat::WindowCall> calls = winplat::TakeWindowCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "SetWindowPos");
}

TEST(MessageBox, ScriptedOrTheDefaultButton)
{
    // With the script reset and no answer queued, each box gets its default button: IDCANCEL for
    // MB_OKCANCEL and IDOK for MB_OK.
    winplat::ResetDialogScript();
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OK), IDOK);
    winplat::DialogAnswer yes;
    yes.button = IDYES;
    // A queued answer is used by the next box, and that box (shown[2]) is marked scripted in the
    // record.
    winplat::QueueDialogAnswer(winplat::DialogKind::MessageBox, yes);
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_YESNO), IDYES);
    winplat::DialogAnswer enter;
    enter.ok = true;
    // A default answer with ok set gives the style's affirmative button, IDOK for MB_OKCANCEL, to
    // every later box until ClearDefaultDialogAnswers.
    winplat::SetDefaultDialogAnswer(winplat::DialogKind::MessageBox, enter);
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OKCANCEL), IDOK);
    winplat::ClearDefaultDialogAnswers();
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, u"caption");
    EXPECT_FALSE(shown[0].scripted);
    EXPECT_TRUE(shown[2].scripted);
}

UINT g_hookMessage = 0;
HWND g_hookWindow = nullptr;
// RecordHook stores the last message and window it received, so a test can check what
// GetSaveFileNameW sent to the hook.
UINT_PTR CALLBACK RecordHook(HWND window, UINT message, WPARAM, LPARAM)
{
    g_hookMessage = message;
    g_hookWindow = window;
    return 0;
}

// One proposed file name and the outcome expected from it. name also becomes the instantiated
// test's suffix.
struct SaveCase {
    const char* name;
    const char16_t* proposal;
    DWORD error;  // CommDlgExtendedError after a refusal, 0 for a shown dialog
};

// gtest prints a failing parameter through PrintTo, so it shows the case's name instead of raw
// bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveFileTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFileTest, RefusesBadProposalsAtOnce)
{
    const SaveCase& c = GetParam();
    winplat::ResetDialogScript();
    WCHAR file[260];
    std::u16string(c.proposal).copy(file, 259);
    // The terminator goes at the proposal's length. Every proposal is well under 259 characters,
    // so the index stays inside file.
    file[std::u16string(c.proposal).size()] = 0;
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 259;
    winplat::DialogAnswer ok;
    ok.ok = true;
    // The queued OK is taken by a valid proposal, which gives TRUE and one record. A bad proposal
    // is refused before any dialog is shown, so there is no record and the extended error is set.
    winplat::QueueDialogAnswer(winplat::DialogKind::SaveFile, ok);
    EXPECT_EQ(GetSaveFileNameW(&ofn), c.error == 0 ? TRUE : FALSE);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_EQ(winplat::TakeDialogRecord().size(), c.error == 0 ? 1u : 0u);
}

// Each refused proposal holds a character barred from file names (|, ?, *, ", <, >) or a colon
// after the drive's own. The lambda names each instance by its name field.
INSTANTIATE_TEST_SUITE_P(Proposals, SaveFileTest,
                         ::testing::Values(SaveCase{"drive_path", u"C:\\out\\a.pdf", 0},
                                           SaveCase{"bare_name", u"a.pdf", 0},
                                           SaveCase{"bar", u"C:\\out\\a|b.pdf", FNERR_INVALIDFILENAME},
                                           SaveCase{"question_mark", u"a?.pdf", FNERR_INVALIDFILENAME},
                                           SaveCase{"star", u"*.pdf", FNERR_INVALIDFILENAME},
                                           SaveCase{"quote", u"\"a\".pdf", FNERR_INVALIDFILENAME},
                                           SaveCase{"angles", u"<a>.pdf", FNERR_INVALIDFILENAME},
                                           SaveCase{"second_colon", u"C:\\a:b.pdf", FNERR_INVALIDFILENAME}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST(SaveFile, HookGetsInitDialogOnAChildAndUnscriptedIsCancelled)
{
    winplat::ResetDialogScript();
    WCHAR file[260] = u"C:\\out\\a.pdf";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 259;
    // With OFN_ENABLEHOOK the hook is sent WM_INITDIALOG for a real window; only that the window
    // is non-null is checked.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = RecordHook;
    // With nothing queued the dialog counts as cancelled: FALSE with CommDlgExtendedError 0 tells
    // a cancel from an error, and the buffer keeps the proposal.
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(g_hookMessage, static_cast<UINT>(WM_INITDIALOG));
    ASSERT_NE(g_hookWindow, nullptr);
    EXPECT_EQ(std::u16string(file), u"C:\\out\\a.pdf");
    // Any lStructSize other than the structure's size is refused with CDERR_STRUCTSIZE.
    ofn.lStructSize = 100;
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST(SaveFile, OkTakesThePathWithinTheBuffer)
{
    winplat::ResetDialogScript();
    WCHAR file[20] = u"a.pdf";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 20;
    winplat::DialogAnswer answer;
    answer.ok = true;
    answer.text = u"C:\\x\\chosen.pdf";
    winplat::QueueDialogAnswer(winplat::DialogKind::SaveFile, answer);
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(std::u16string(file), u"C:\\x\\chosen.pdf");
    // In "C:\x\chosen.pdf", "chosen" starts at index 5 after the five characters "C:\x\". The dot
    // is at 11, so the extension starts at 12.
    EXPECT_EQ(ofn.nFileOffset, 5);
    EXPECT_EQ(ofn.nFileExtension, 12);
    // Twenty characters need 21 slots with the terminator, more than nMaxFile 20. The call fails
    // with FNERR_BUFFERTOOSMALL and the earlier path stays in the buffer.
    answer.text = std::u16string(20, u'y');
    winplat::QueueDialogAnswer(winplat::DialogKind::SaveFile, answer);
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(std::u16string(file), u"C:\\x\\chosen.pdf");
}

// A job id is taken from the counter file within a bounded wait while
// another holds it, and a folder or a FIFO in its place is named as such;
// either way no job is made.
TEST(Spooler, AJobCounterThatIsHeldOrNoFileFailsNamingIt)
{
    // WINPLAT_ROOT points at the test's own folder while the counter is broken, and the old value
    // is put back at the end.
    const std::string before = std::getenv("WINPLAT_ROOT");
    vtest::TempDir root("spooler-counter");
    setenv("WINPLAT_ROOT", root.Path().c_str(), 1);
    const std::string counter = root.Join("spooler-job-id");
    winplat::AddFakePrinter(u"Vellum");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Vellum"), &printer, nullptr));
    // The wait bound lets a held counter fail within the 2000 ms check below instead of blocking.
    winplat::test::SetJobCounterWait(200);
    struct Case {
        const char* what;
        const char* says;
    } const cases[] = {{"held", "is held by another process"}, {"folder", "is a folder"}, {"fifo", "FIFO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int holder = -1;
        if (std::string(c.what) == "held") {
            // flock locks belong to an open file description, so this holder conflicts with any
            // other open of the file, even one in this process.
            holder = open(counter.c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_EQ(flock(holder, LOCK_EX), 0);
        } else if (std::string(c.what) == "folder") {
            ASSERT_EQ(mkdir(counter.c_str(), 0700), 0);
        } else {
            // Opening a FIFO for reading blocks until a writer appears, so the check below also
            // shows the FIFO is detected without hanging.
            ASSERT_EQ(mkfifo(counter.c_str(), 0600), 0);
        }
        auto start = std::chrono::steady_clock::now();
        // A return of 0 means no job was made. DescribeSpoolerFailure then names the counter's
        // path and the cause.
        EXPECT_EQ(winplat::CreatePrintJob(printer, u"a"), 0u);
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_LT(waited.count(), 2000);
        std::string said = winplat::DescribeSpoolerFailure();
        EXPECT_NE(said.find(counter), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (holder >= 0)
            close(holder);
        // Both removals run on every pass; only the one matching what was made succeeds, so each
        // case starts with no counter file.
        rmdir(counter.c_str());
        unlink(counter.c_str());
    }
    // Free again: the next job gets its id, and nothing is left to say.
    EXPECT_EQ(winplat::CreatePrintJob(printer, u"b"), 1u);
    // A successful job leaves the failure description empty again.
    EXPECT_EQ(winplat::DescribeSpoolerFailure(), "");
    winplat::test::SetJobCounterWait(0);
    EXPECT_TRUE(ClosePrinter(printer));
    setenv("WINPLAT_ROOT", before.c_str(), 1);
}

TEST(Spooler, JobIdsGrowAndDeletionIsRecorded)
{
    winplat::AddFakePrinter(u"Vellum");
    HANDLE printer = nullptr;
    // An unknown printer is refused with ERROR_INVALID_PRINTER_NAME, and the next open shows that
    // names match regardless of case.
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Nobody"), &printer, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"VELLUM"), &printer, nullptr));
    DWORD first = winplat::CreatePrintJob(printer, u"a");
    DWORD second = winplat::CreatePrintJob(printer, u"b");
    EXPECT_EQ(second, first + 1);
    // The counter lives in the platform's root, so the next run goes on.
    std::ifstream counter(std::string(std::getenv("WINPLAT_ROOT")) + "/spooler-job-id");
    DWORD stored = 0;
    // The file holds the last id given out as text, so after two jobs it equals second.
    counter >> stored;
    EXPECT_EQ(stored, second);
    EXPECT_TRUE(SetJobW(printer, first, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_TRUE(winplat::IsPrintJobDeleted(first));
    EXPECT_FALSE(winplat::IsPrintJobDeleted(second));
    // An id never given out gives ERROR_INVALID_PARAMETER, and an unknown control value gives
    // ERROR_INVALID_PRINTER_COMMAND.
    EXPECT_FALSE(SetJobW(printer, 999999, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetJobW(printer, second, 0, nullptr, 77));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_COMMAND));
    // All three SetJobW calls are logged, the two failed ones included.
    std::vector<winplat::SetJobCall> calls = winplat::TakeSetJobCalls();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(ClosePrinter(printer));
    // After ClosePrinter the handle is refused with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(SetJobW(printer, second, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Spooler, AnIdGivenOutAgainNamesANewJob)
{
    // The counter starts over (a new root, or past the largest id): the
    // new job with an old id is not the old, deleted one.
    winplat::AddFakePrinter(u"Vellum");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Vellum"), &printer, nullptr));
    DWORD first = winplat::CreatePrintJob(printer, u"a");
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(SetJobW(printer, first, 0, nullptr, JOB_CONTROL_DELETE));
    {
        // The file stores the last id issued, so writing first - 1 makes the next job get first
        // again.
        std::ofstream counter(std::string(std::getenv("WINPLAT_ROOT")) + "/spooler-job-id", std::ios::trunc);
        counter << first - 1;
    }
    ASSERT_EQ(winplat::CreatePrintJob(printer, u"b"), first);
    // The deleted mark belonged to the old job, so reissuing the id must not carry it over.
    EXPECT_FALSE(winplat::IsPrintJobDeleted(first));
    EXPECT_TRUE(ClosePrinter(printer));
}

TEST(Spooler, PrinterDataNeedsTheMachineHive)
{
    winplat::AddFakePrinter(u"Vellum");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Vellum"), &printer, nullptr));
    DWORD value = 5;
    // SetPrinterDataW reports failure through its return value, not GetLastError. While the
    // machine hive is read-only, that value is ERROR_ACCESS_DENIED.
    winplat::test::SetMachineHiveReadOnly(true);
    EXPECT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"V"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    winplat::test::SetMachineHiveReadOnly(false);
    EXPECT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"V"), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    DWORD type = 0, read = 0, needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"V"), &type, reinterpret_cast<LPBYTE>(&read), 4, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(read, 5u);
    ClosePrinter(printer);
}

TEST(Registry, OneKeysCreationCanBeMadeToFail)
{
    // The failure is keyed on the key path regardless of case, so the lowercase request hits it
    // and the sibling C does not. A code of 0 lifts it.
    winplat::test::FailRegistryKeyCreation(HKEY_CURRENT_USER, u"Software\\A\\B", ERROR_ACCESS_DENIED);
    // key starts non-null, so the check below shows a refused creation writes null.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\A\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    RegCloseKey(key);
    winplat::test::FailRegistryKeyCreation(HKEY_CURRENT_USER, u"Software\\A\\B", 0);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    RegCloseKey(key);
}

TEST(Locale, DateOrderAndFormats)
{
    WCHAR text[10];
    // The default date order is "0"; the return of 2 counts the terminator.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, text, 10), 2);
    EXPECT_EQ(std::u16string(text), u"0");
    winplat::test::SetLocaleDateOrder(1);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, text, 10);
    EXPECT_EQ(std::u16string(text), u"1");
    // Fields run year, month, day of week, day, hour, minute, second, milliseconds. With order 1
    // the date prints day first, 08/03/2017, and hour 0 prints as 12 AM.
    SYSTEMTIME t{2017, 3, 3, 8, 0, 5, 9, 0};
    WCHAR out[40];
    EXPECT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, out, 40), 0);
    EXPECT_EQ(std::u16string(out), u"08/03/2017");
    EXPECT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, out, 40), 0);
    EXPECT_EQ(std::u16string(out), u"12:05:09 AM");
    // "08/03/2017" needs 11 slots with its terminator, so 5 fails with ERROR_INSUFFICIENT_BUFFER,
    // and a null buffer with size 0 returns 11.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, out, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, nullptr, 0), 11);
    // February 30 is no date, so nothing is formatted.
    SYSTEMTIME bad{2017, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &bad, nullptr, out, 40), 0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, text, 10), 0);
    // Restores the default order so later tests see "0".
    winplat::test::SetLocaleDateOrder(0);
}

TEST(WideScan, ReadsAsTheWindowsRuntime)
{
    // Every output starts at -7, so any value the scan leaves alone is visible.
    int a = -7, b = -7, c = -7;
    EXPECT_EQ(crt::swscanf(u"2017-03-08", u"%d-%d-%d", &a, &b, &c), 3);
    EXPECT_EQ(a, 2017);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 8);
    a = b = c = -7;
    // Input runs out after two conversions, so the count is 2 and c keeps -7.
    EXPECT_EQ(crt::swscanf(u"12:5", u"%d:%d:%d", &a, &b, &c), 2);
    EXPECT_EQ(c, -7);
    // Empty input ends before any conversion and returns -1, while a failed first match returns 0.
    EXPECT_EQ(crt::swscanf(u"", u"%d", &a), -1);
    EXPECT_EQ(crt::swscanf(u"x", u"%d", &a), 0);
    // %x accepts the 0x prefix, and 0x1F is 31.
    EXPECT_EQ(crt::swscanf(u"  -42 0x1F", u"%d %x", &a, &b), 2);
    EXPECT_EQ(a, -42);
    EXPECT_EQ(b, 31);
    EXPECT_EQ(crt::swscanf(u"99999999999999999999", u"%d", &a), 1);  // wraps, never overflows
    char16_t word[8] = {};
    // %*s reads a word without storing or counting it, so only "cd" is stored and the count is 1.
    EXPECT_EQ(crt::swscanf(u"ab cd", u"%*s %s", word), 1);
    EXPECT_EQ(std::u16string(word), u"cd");
    long long big = 0;
    // %lld reads a value past the 32-bit range.
    EXPECT_EQ(crt::swscanf(u"123456789012", u"%lld", &big), 1);
    EXPECT_EQ(big, 123456789012LL);
}

}  // namespace
