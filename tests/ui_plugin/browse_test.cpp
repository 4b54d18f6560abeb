// The Browse command's one-shot task over InstallerPath, and the settings
// dialog made from its template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/LRegistry.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LUserSettings.h"
#include "ui_plugin/OemSaveAsPrompt.h"
#include "ui_support.h"
#include "winplat/crt.h"
#include "winplat/crt_time.h"
#include "winplat/dialog_items.h"
#include "winplat/loader.h"
#include "winplat/taskschd_host.h"
#include "winplat/testing.h"

namespace {

// 2026-12-16 08:00:00 UTC.
constexpr crt::time64_t kNow = 1797408000;

// Fixes the time zone at UTC and the platform clock at kNow so the task boundaries compare as
// exact text, and starts each test with no scheduled tasks.
class Browse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        winplat::test::FixCurrentTime(true, kNow);
        winplat::ClearScheduledTasks();
    }
    // Releases the fixed clock so later code sees the running time again.
    void TearDown() override { winplat::test::FixCurrentTime(false); }
};

TEST_F(Browse, TaskRunsTheProgramInInstallerPath)
{
    // One InstallerPath setup per case; program is the full path the task must run, and null means
    // no task may be made at all.
    struct Case {
        const char* name;
        const char16_t* user;     // InstallerPath under HKEY_CURRENT_USER (null: none)
        const char16_t* machine;  // and under HKEY_LOCAL_MACHINE
        const char16_t* program;  // null: no task
    };
    const Case cases[] = {
        {"user's", u"C:\\Program Files\\Qorvel", u"C:\\Machine", u"C:\\Program Files\\Qorvel\\zizudedez.exe"},
        {"machine's", nullptr, u"C:\\Machine", u"C:\\Machine\\zizudedez.exe"},
        {"empty user's gives the machine's", u"", u"C:\\Machine", u"C:\\Machine\\zizudedez.exe"},
        {"trailing separator", u"C:\\Qorvel\\", nullptr, u"C:\\Qorvel\\zizudedez.exe"},
        {"none: no task", nullptr, nullptr, nullptr},
        {"relative folder: no task", u"Qorvel", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Tasks and both settings stores are emptied each round so one case's InstallerPath cannot
        // carry into the next.
        winplat::ClearScheduledTasks();
        LRegDeleteTree(HKEY_CURRENT_USER, uitest::kSettingsKey);
        LSharedSettings::DeleteSection(u"Settings");
        LSharedSettings::DeleteSection(u"Scheduler");
        if (c.user)
            LUserSettings::WriteString(u"Settings", u"InstallerPath", c.user);
        if (c.machine)
            LSharedSettings::WriteString(u"Settings", u"InstallerPath", c.machine);
        // Browse answers this default name in every case, whether or not a task is made.
        uitest::WriteTextValue(u"PrintDefaultFileName", u"C:\\Out\\now.pdf");

        EXPECT_EQ(StartSaveAsPrompt(nullptr, kOemBrowseButton), 1) << c.name;
        EXPECT_EQ(std::u16string(OemGetBrowseResult()), u"C:\\Out\\now.pdf") << c.name;
        std::vector<winplat::ScheduledTaskRecord> tasks = winplat::GetScheduledTasks();
        if (!c.program) {
            EXPECT_TRUE(tasks.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(tasks.size(), 1u) << c.name;
        const winplat::ScheduledTaskRecord& t = tasks[0];
        // The task path is this fixed prefix followed by a decimal number, checked below to lie
        // between 0 and 32767.
        const std::u16string prefix = u"Wendrak Software\\ZizudeDEZQorvelSaveAsPrompt";
        ASSERT_EQ(t.path.compare(0, prefix.size(), prefix), 0) << c.name;
        std::u16string number = t.path.substr(prefix.size());
        ASSERT_FALSE(number.empty());
        long n = std::strtol(uitest::Utf8(number).c_str(), nullptr, 10);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 32767);
        EXPECT_EQ(uitest::Utf8(t.program), uitest::Utf8(c.program)) << c.name;
        EXPECT_EQ(t.arguments, u"-saveasdialog");
        // The start is one second after kNow and the end five minutes after the start, written as
        // local time, which is UTC here.
        EXPECT_EQ(t.startBoundary, u"2026-12-16T08:00:01");
        EXPECT_EQ(t.endBoundary, u"2026-12-16T08:05:01");
        EXPECT_EQ(t.author, u"Qorvel PDF Printer");
        EXPECT_EQ(t.principalLogonType, TASK_LOGON_INTERACTIVE_TOKEN);
        EXPECT_EQ(t.deleteExpiredTaskAfter, u"PT5M");
        EXPECT_EQ(t.triggerId, u"Trigger1");
        // A Scheduler value named after the same number is left for the task.
        EXPECT_TRUE(LSharedSettings::ValueExists(u"Scheduler", (u"QorvelSaveAsPrompt" + number).c_str()));

        // The task, when due, runs the program's handler with its argument.
        std::u16string ranWith;
        winplat::ClearScheduledPrograms();
        winplat::RegisterScheduledProgram(c.program, [&ranWith](const std::u16string& a) { ranWith = a; });
        // Nothing runs at kNow itself, exactly one task runs at its start boundary, and a later
        // call runs none, so the task fires only once.
        EXPECT_EQ(winplat::RunDueScheduledTasks(u"2026-12-16T08:00:00"), 0u);
        EXPECT_EQ(winplat::RunDueScheduledTasks(u"2026-12-16T08:00:01"), 1u);
        EXPECT_EQ(ranWith, u"-saveasdialog");
        EXPECT_EQ(winplat::RunDueScheduledTasks(u"2026-12-16T08:00:02"), 0u);  // once
        winplat::ClearScheduledPrograms();
    }
}

// The dialog has no procedure, so StartSaveAsPrompt is called directly as the command handler. The
// two format buttons act as a pair, the prompt box flips on each call, and another id or the
// file-name edit answers 0.
TEST_F(Browse, OtherControlsOfTheHandler)
{
    uitest::UseTestInstance();
    HWND dialog = CreateDialogParamW(OemUIModule::GetInstance(), MAKEINTRESOURCEW(kOemSettingsDialogTemplate), nullptr,
                                     nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // The handler accepts the button id alone as well as the id with BN_CLICKED in the high word.
    EXPECT_EQ(StartSaveAsPrompt(dialog, MAKEWPARAM(kOemImageFormatButton, BN_CLICKED)), 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOemImageFormatButton), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOemTextFormatButton), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(StartSaveAsPrompt(dialog, kOemTextFormatButton), 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOemTextFormatButton), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOemImageFormatButton), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(StartSaveAsPrompt(dialog, kOemPromptCheckBox), 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOemPromptCheckBox), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(StartSaveAsPrompt(dialog, kOemPromptCheckBox), 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kOemPromptCheckBox), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(StartSaveAsPrompt(dialog, 2003), 0);
    EXPECT_EQ(StartSaveAsPrompt(dialog, kOemFileNameEdit), 0);
    DestroyWindow(dialog);
}

TEST_F(Browse, SettingsDialogStartsFromTheSettings)
{
    uitest::UseTestInstance();
    // fileNameTerminated false stores the name without its terminating null. flags is the text of
    // the flags value. image says whether the image button must start checked. shown is what the
    // file-name edit must show.
    struct Case {
        const char* name;
        bool key;
        std::u16string fileName;
        bool fileNameTerminated;
        std::u16string flags;
        bool image;
        std::u16string shown;
    };
    // 260 characters stored without a terminator: the edit must show only the first 259.
    std::u16string full(260, u'q');
    const Case cases[] = {
        {"no key", false, u"", true, u"", false, u""},
        {"image format", true, u"C:\\Out\\a.pdf", true, u"000000000001", true, u"C:\\Out\\a.pdf"},
        {"text format", true, u"C:\\Out\\b.pdf", true, u"000000000000", false, u"C:\\Out\\b.pdf"},
        {"unterminated name", true, full, false, u"3", true, full.substr(0, 259)},
    };
    for (const Case& c : cases) {
        LRegDeleteTree(HKEY_CURRENT_USER, uitest::kSettingsKey);
        if (c.key) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, uitest::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                      nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            // The size is in bytes, two per UTF-16 unit, and the terminator is counted only when
            // fileNameTerminated is set.
            RegSetValueExW(key, u"PrintDefaultFileName", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(c.fileName.c_str()),
                           static_cast<DWORD>((c.fileName.size() + (c.fileNameTerminated ? 1 : 0)) * 2));
            RegSetValueExW(key, u"flags", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.flags.c_str()),
                           static_cast<DWORD>((c.flags.size() + 1) * 2));
            RegCloseKey(key);
        }
        HWND dialog = CreateDialogParamW(OemUIModule::GetInstance(), MAKEINTRESOURCEW(kOemSettingsDialogTemplate),
                                         nullptr, SettingsDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(IsDlgButtonChecked(dialog, kOemImageFormatButton), c.image ? 1u : 0u) << c.name;
        EXPECT_EQ(IsDlgButtonChecked(dialog, kOemTextFormatButton), c.image ? 0u : 1u) << c.name;
        EXPECT_EQ(uitest::Utf8(winplat::GetDialogItemText(dialog, kOemFileNameEdit)), uitest::Utf8(c.shown))
            << c.name;
        // Once created, the procedure answers 1 for WM_GETDLGCODE and for a format-button
        // WM_COMMAND, and FALSE for WM_DESTROY.
        EXPECT_EQ(winplat::SendDialogMessage(dialog, WM_GETDLGCODE, 0, 0), 1);
        EXPECT_EQ(winplat::SendDialogMessage(dialog, WM_COMMAND, kOemTextFormatButton, 0), 1);
        EXPECT_EQ(winplat::SendDialogMessage(dialog, WM_DESTROY, 0, 0), FALSE);
        DestroyWindow(dialog);
    }
}

// The number of each Browse's task comes from a generator seeded afresh
// from the tick count and the time: whatever drew from the generator in
// between, the same tick count and time give the same number, and another
// tick count another one.
TEST_F(Browse, EachBrowseReseedsTheTaskNumber)
{
    LUserSettings::WriteString(u"Settings", u"InstallerPath", u"C:\\Qorvel");
    // The fake clock holds GetTickCount still, so expected() can build the same seed the Browse
    // used.
    winplat::test::UseFakeClock(true);
    auto browse = [] {
        winplat::ClearScheduledTasks();
        EXPECT_EQ(StartSaveAsPrompt(nullptr, kOemBrowseButton), 1);
        std::vector<winplat::ScheduledTaskRecord> tasks = winplat::GetScheduledTasks();
        return tasks.size() == 1 ? tasks[0].path : std::u16string();
    };
    // Rebuilds the number: srand with the tick count, then srand with the first rand value XORed
    // with kNow, and the next rand is the task number.
    auto expected = [] {
        crt::srand(GetTickCount());
        crt::srand(static_cast<unsigned int>(crt::rand()) ^ static_cast<unsigned int>(kNow));
        return "Wendrak Software\\ZizudeDEZQorvelSaveAsPrompt" + std::to_string(crt::rand());
    };
    std::u16string first = browse();
    EXPECT_EQ(uitest::Utf8(first), expected());
    // Five draws in between would shift the number if Browse did not reseed, yet the second Browse
    // must give the first one's path.
    for (int i = 0; i < 5; ++i)
        crt::rand();
    EXPECT_EQ(uitest::Utf8(browse()), uitest::Utf8(first));
    // Moving the fake clock by 1000 changes the tick count and so the seed, so the number must
    // differ.
    winplat::test::AdvanceClock(1000);
    std::u16string later = browse();
    EXPECT_EQ(uitest::Utf8(later), expected());
    EXPECT_NE(uitest::Utf8(later), uitest::Utf8(first));
    winplat::test::UseFakeClock(false);
}

}  // namespace
