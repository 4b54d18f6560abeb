// Kept folder listings: a name is matched without regard to case against
// what the folder holds now, whoever changed it and however soon after the
// listing was read.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "folder_names.h"
#include "path_map.h"
#include "tests/support/child_process.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Host(const std::string& windows_path)
{
    std::string host;
    EXPECT_EQ(winplat::MapWindowsPath(Wide(windows_path).c_str(), &host), static_cast<DWORD>(ERROR_SUCCESS));
    return host;
}

std::string Drive() { return winplat::DriveCRoot(); }

bool MakeFile(const std::string& windows_path)
{
    HANDLE file = CreateFileW(Wide(windows_path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool MakeHostFile(const std::string& host)
{
    FILE* f = fopen(host.c_str(), "w");
    if (!f)
        return false;
    fclose(f);
    return true;
}

// Runs one change in another process sharing the platform root.
bool InChild(const std::string& change)
{
    pid_t pid = vtest::StartChildTest("FolderNamesChild.DISABLED_Run", change, 0);
    return pid > 0 && vtest::WaitForChild(pid) == 0;
}

}  // namespace

TEST(FolderNamesChild, DISABLED_Run)
{
    std::string mode;
    int id = 0;
    ASSERT_TRUE(vtest::ShareParentRoot(&mode, &id));
    // "verb folder name [name]": the change, made through the platform.
    char verb[16], folder[64], first[64], second[64] = "";
    ASSERT_GE(sscanf(mode.c_str(), "%15s %63s %63s %63s", verb, folder, first, second), 3);
    std::string base = std::string("C:\\") + folder + "\\";
    if (std::string(verb) == "make")
        ASSERT_TRUE(MakeFile(base + first));
    else if (std::string(verb) == "delete")
        ASSERT_TRUE(DeleteFileW(Wide(base + first).c_str()));
    else if (std::string(verb) == "rename")
        ASSERT_TRUE(MoveFileW(Wide(base + first).c_str(), Wide(base + second).c_str()));
    else
        FAIL() << mode;
}

// Each change comes right after a lookup that read (or trusted) the
// folder's listing; the next lookup must see it at once.
TEST(FolderNames, ChangesShowAtOnceWhoeverMadeThem)
{
    enum Maker { kUs, kOtherProcess, kHostCode };
    struct Case {
        const char* what;
        Maker maker;
        const char* change;  // verb and names, as the child takes them
        const char* lookup;  // looked up afterwards, in another case
        const char* found;   // the host name it must map to
    } cases[] = {
        {"created by us", kUs, "make New.txt", "NEW.TXT", "New.txt"},
        {"created by another process", kOtherProcess, "make Other.txt", "other.TXT", "Other.txt"},
        {"created by host code", kHostCode, "make Host.txt", "HOST.txt", "Host.txt"},
        {"renamed by us", kUs, "rename Old.txt Moved.txt", "moved.txt", "Moved.txt"},
        {"renamed by another process", kOtherProcess, "rename Old.txt Moved.txt", "MOVED.TXT", "Moved.txt"},
        {"renamed by host code", kHostCode, "rename Old.txt Moved.txt", "mOVED.txt", "Moved.txt"},
        {"deleted by us", kUs, "delete Old.txt", "old.txt", "old.txt"},
        {"deleted by another process", kOtherProcess, "delete Old.txt", "OLD.txt", "OLD.txt"},
        {"deleted by host code", kHostCode, "delete Old.txt", "oLd.txt", "oLd.txt"},
        {"case-only rename by us", kUs, "rename Old.txt OLD.TXT", "old.txt", "OLD.TXT"},
        {"case-only rename by another process", kOtherProcess, "rename Old.txt old.TXT", "OLD.txt", "old.TXT"},
        {"case-only rename by host code", kHostCode, "rename Old.txt OLD.txt", "old.txt", "OLD.txt"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = "names" + std::to_string(n++);
        std::string base = "C:\\" + folder + "\\";
        ASSERT_TRUE(CreateDirectoryW(Wide("C:\\" + folder).c_str(), nullptr));
        ASSERT_TRUE(MakeFile(base + "Old.txt"));
        // A name that is not there reads the listing (or finds it trusted).
        EXPECT_EQ(Host(base + "absent.txt"), Drive() + "/" + folder + "/absent.txt");

        char verb[16], first[64], second[64] = "";
        ASSERT_GE(sscanf(c.change, "%15s %63s %63s", verb, first, second), 2);
        std::string v = verb;
        if (c.maker == kOtherProcess) {
            ASSERT_TRUE(InChild(v + " " + folder + " " + first + " " + second));
        } else if (c.maker == kUs) {
            if (v == "make")
                ASSERT_TRUE(MakeFile(base + first));
            else if (v == "delete")
                ASSERT_TRUE(DeleteFileW(Wide(base + first).c_str()));
            else
                ASSERT_TRUE(MoveFileW(Wide(base + first).c_str(), Wide(base + second).c_str()));
        } else {
            std::filesystem::path dir = Drive() + "/" + folder;
            if (v == "make")
                ASSERT_TRUE(MakeHostFile((dir / first).string()));
            else if (v == "delete")
                ASSERT_TRUE(std::filesystem::remove(dir / first));
            else
                std::filesystem::rename(dir / first, dir / second);
        }
        EXPECT_EQ(Host(base + c.lookup), Drive() + "/" + folder + "/" + c.found);
        // And a second look, now that the listing may be kept again.
        EXPECT_EQ(Host(base + c.lookup), Drive() + "/" + folder + "/" + c.found);
    }
}

// A file made by host code in another case is found, not made again beside
// it, even when it comes between two creations of ours in the same folder.
TEST(FolderNames, HostFileBetweenOurCreationsIsNotDuplicated)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\between", nullptr));
    ASSERT_TRUE(MakeFile("C:\\between\\a.txt"));
    ASSERT_TRUE(MakeHostFile(Drive() + "/between/Taken.txt"));
    EXPECT_FALSE(MakeFile("C:\\between\\TAKEN.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    ASSERT_TRUE(MakeFile("C:\\between\\b.txt"));
    ASSERT_EQ(unlink((Drive() + "/between/Taken.txt").c_str()), 0);
    EXPECT_TRUE(MakeFile("C:\\between\\TAKEN.TXT")) << "gone on the host, so free again";
    EXPECT_EQ(Host("C:\\between\\taken.txt"), Drive() + "/between/TAKEN.TXT");
}

// A folder replaced by another of the same name (its listing kept for the
// old one) shows the new folder's names.
TEST(FolderNames, ReplacedFolderIsReadAgain)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\swap", nullptr));
    ASSERT_TRUE(MakeFile("C:\\swap\\First.txt"));
    EXPECT_EQ(Host("C:\\swap\\first.txt"), Drive() + "/swap/First.txt");
    std::filesystem::remove_all(Drive() + "/swap");
    ASSERT_EQ(mkdir((Drive() + "/swap").c_str(), 0755), 0);
    ASSERT_TRUE(MakeHostFile(Drive() + "/swap/Second.txt"));
    EXPECT_EQ(Host("C:\\swap\\first.txt"), Drive() + "/swap/first.txt");
    EXPECT_EQ(Host("C:\\swap\\SECOND.txt"), Drive() + "/swap/Second.txt");
}

// Making many new names in one folder reads it about once, not once a name:
// the cost the kept listings are for.
TEST(FolderNames, NewNamesDoNotReadTheFolderEachTime)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\many", nullptr));
    if (!winplat::HasFineFolderTimes(Drive() + "/many"))
        GTEST_SKIP() << "coarse folder times: a young listing is read again";
    size_t before = winplat::test::CountFolderListingReads();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(MakeFile("C:\\many\\f" + std::to_string(i) + ".txt"));
    EXPECT_LE(winplat::test::CountFolderListingReads() - before, 3u);
}
