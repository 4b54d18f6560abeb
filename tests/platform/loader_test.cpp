// The module loader: names and paths, DllMain, reference counts, lookups by
// name and ordinal, the system modules and the errors Windows gives.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "path_map.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

typedef int (*ProbeAddFunction)(int, int);
typedef HINSTANCE (*ProbeInstanceFunction)();
typedef BOOL (*IsUserAnAdminFunction)();
typedef BOOL (*ChangeFilterFunction)(UINT, DWORD);

// Converts a FARPROC to a typed function pointer by way of a plain function pointer type.
template <typename F>
F As(FARPROC proc)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// Points the probe module's log at a file in a fresh temporary folder for each test. TearDown
// clears the refuse flag so it cannot leak into later tests.
class Loader : public testing::Test
{
protected:
    void SetUp() override { setenv("WINPLAT_PROBE_LOG", log_.c_str(), 1); }
    void TearDown() override
    {
        unsetenv("WINPLAT_PROBE_LOG");
        unsetenv("WINPLAT_PROBE_REFUSE");
    }
    // Reads the whole log. A log that was never written gives an empty string.
    std::string Log()
    {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    vtest::TempDir dir_;
    // Declared after dir_, so dir_ is built first and Join has a folder to use.
    std::string log_ = dir_.Join("probe.log");
};

// Host path of the built probe library, turned into its Windows form.
std::u16string ProbeZPath()
{
    return winplat::WindowsPathFromHost(std::string(VELLUM_BINARY_DIR) + "/lib/libwinplat_probe.so");
}

TEST_F(Loader, FindsAModuleByBareNameOrPathAndCountsLoads)
{
    // A bare name with .dll, an upper-case name without extension and the host file name all
    // resolve to the one module.
    const WCHAR* names[] = {u"winplat_probe.dll", u"WINPLAT_PROBE", u"libwinplat_probe.so"};
    // One load here, three in the loop and one by path make five references. That is why four
    // FreeLibrary calls leave it attached and the fifth detaches it. GetModuleHandleW adds no
    // reference.
    HMODULE first = LoadLibraryW(names[0]);
    ASSERT_NE(first, nullptr);
    for (const WCHAR* name : names)
        EXPECT_EQ(LoadLibraryW(name), first);
    std::u16string path = ProbeZPath();
    EXPECT_EQ(LoadLibraryW(path.c_str()), first);
    EXPECT_EQ(GetModuleHandleW(u"Winplat_Probe.DLL"), first);
    EXPECT_EQ(winplat::test::CountLoadedModules(), 1u);
    EXPECT_EQ(Log(), "attach 0\n");  // once, on the first load

    ProbeAddFunction add = As<ProbeAddFunction>(GetProcAddress(first, "ProbeAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    ProbeInstanceFunction instance = As<ProbeInstanceFunction>(GetProcAddress(first, "ProbeInstance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), first);  // DllMain got the module's handle

    WCHAR file[512];
    DWORD length = GetModuleFileNameW(first, file, 512);
    EXPECT_EQ(std::u16string(file, length), path);
    WCHAR small[4];
    // With room for 4 characters, three are copied plus a terminator. The call returns the buffer
    // size and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameW(first, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(small), u"Z:\\");

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(Log(), "attach 0\n");  // still loaded once more
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(Log(), "attach 0\ndetach 0\n");
    EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);
    EXPECT_EQ(GetModuleHandleW(u"winplat_probe"), nullptr);
    // A handle that has been fully released is refused with ERROR_MOD_NOT_FOUND.
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Loader, AnswersWindowsErrors)
{
    struct Missing {
        const WCHAR* name;
        DWORD error;
    } cases[] = {
        {u"nosuchmodule.dll", ERROR_MOD_NOT_FOUND},
        {u"Z:\\nonexistent\\libx.so", ERROR_MOD_NOT_FOUND},
        {u"C:\\missing.dll", ERROR_MOD_NOT_FOUND},
    };
    for (const Missing& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A file that is not a library.
    std::string text = dir_.Join("notalibrary.so");
    // The temporary ofstream writes and closes at the end of this statement, before the load reads
    // the file.
    std::ofstream(text) << "plain text";
    std::u16string path = winplat::WindowsPathFromHost(text);
    EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

    HMODULE probe = LoadLibraryA("winplat_probe.dll");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(GetProcAddress(probe, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // Functions of the libraries it depends on are not its exports.
    EXPECT_EQ(GetProcAddress(probe, "getenv"), nullptr);
    // MAKEINTRESOURCEA(1) asks for ordinal 1, which the probe does not export.
    EXPECT_EQ(GetProcAddress(probe, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // After the last release the handle is stale, so later lookups report the module as not found.
    FreeLibrary(probe);
    EXPECT_EQ(GetProcAddress(probe, "ProbeAdd"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Loader, RefusedAttachFailsTheLoad)
{
    // When DllMain refuses, the load fails with ERROR_DLL_INIT_FAILED. The log still shows a
    // detach after the attach, and no module stays loaded.
    setenv("WINPLAT_PROBE_REFUSE", "1", 1);
    EXPECT_EQ(LoadLibraryW(u"winplat_probe"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(Log(), "attach 0\ndetach 0\n");
    EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);
}

TEST_F(Loader, ModulePathChoosesThePluginFolder)
{
    // WINPLAT_MODULE_PATH is a colon-separated list of folders. The temporary folder alone lacks
    // the probe; adding the lib folder second lets the search reach it.
    setenv("WINPLAT_MODULE_PATH", dir_.Path().c_str(), 1);
    EXPECT_EQ(LoadLibraryW(u"winplat_probe.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    std::string folders = dir_.Path() + ":" + VELLUM_BINARY_DIR + "/lib";
    setenv("WINPLAT_MODULE_PATH", folders.c_str(), 1);
    HMODULE probe = LoadLibraryW(u"winplat_probe.dll");
    EXPECT_NE(probe, nullptr);
    FreeLibrary(probe);
    unsetenv("WINPLAT_MODULE_PATH");
}

TEST_F(Loader, SystemModulesAnswerFromTheirTables)
{
    // System modules answer from built-in tables and are not counted by CountLoadedModules, as the
    // check at the end confirms.
    HMODULE kernel32 = LoadLibraryA("kernel32.dll");
    ASSERT_NE(kernel32, nullptr);
    EXPECT_EQ(GetProcAddress(kernel32, "wine_get_unix_file_name"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // Freeing kernel32 succeeds, yet its handle is still returned afterwards.
    EXPECT_TRUE(FreeLibrary(kernel32));
    EXPECT_EQ(GetModuleHandleW(u"KERNEL32.DLL"), kernel32);  // always loaded

    HMODULE user32 = LoadLibraryA("user32.dll");
    ChangeFilterFunction filter = As<ChangeFilterFunction>(GetProcAddress(user32, "ChangeWindowMessageFilter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter(0x0049, 1));

    HMODULE advapi32 = LoadLibraryA("advapi32.dll");
    // The advapi32 table hands out this platform's own RegDeleteKeyExW.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(advapi32, "RegDeleteKeyExW")),
              reinterpret_cast<void*>(&RegDeleteKeyExW));

    HMODULE shell32 = LoadLibraryW(u"shell32.dll");
    // Ordinal 680 and the name IsUserAnAdmin reach the same entry, and SetUserIsAdmin decides its
    // answer. Ordinal 681 is absent.
    IsUserAnAdminFunction by_ordinal = As<IsUserAnAdminFunction>(GetProcAddress(shell32, MAKEINTRESOURCEA(680)));
    ASSERT_NE(by_ordinal, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(by_ordinal), reinterpret_cast<void*>(GetProcAddress(shell32, "IsUserAnAdmin")));
    winplat::test::SetUserIsAdmin(false);
    EXPECT_FALSE(by_ordinal());
    winplat::test::SetUserIsAdmin(true);
    EXPECT_TRUE(by_ordinal());
    EXPECT_EQ(GetProcAddress(shell32, MAKEINTRESOURCEA(681)), nullptr);
    EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);

    WCHAR file[64];
    DWORD length = GetModuleFileNameW(shell32, file, 64);
    EXPECT_EQ(std::u16string(file, length), u"C:\\Windows\\System32\\shell32.dll");
}

}  // namespace
