// SHGetFolderPathW and SHGetKnownFolderPath under a made-up home.
#include <gtest/gtest.h>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "file_test_helpers.h"
#include "tests/support/temp_dir.h"
#include "text_utf.h"
#include "winplat/winplat.h"

namespace {

// Each test gets its own temporary home folder.
class ShellFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.IsValid());
        // HOME points at the temporary folder and both XDG variables are cleared, so the user's
        // real folders and settings cannot leak into the results.
        setenv("HOME", home_.Path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
    }

    // Writes ~/.config/user-dirs.dirs as the XDG tools do.
    void WriteUserDirs(const std::string& text)
    {
        // The .config folder is made first, since fopen creates no folders.
        std::string folder = home_.Path() + "/.config";
        winplat::MakeHostFolders(folder);
        FILE* f = fopen((folder + "/user-dirs.dirs").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }

    // This gives the Windows path of a host path under the home folder, which the tests show lies
    // on drive Z.
    std::u16string HomeOnZ(const std::string& rest) { return winplat::WindowsPathFromHost(home_.Path() + rest); }

    // Folder calls SHGetFolderPathW, checks its HRESULT and returns the buffer. The buffer starts
    // as "?", so an expected "" shows that a failing call writes an empty string.
    static std::u16string Folder(int csidl, HRESULT expected = S_OK)
    {
        WCHAR path[MAX_PATH] = {u'?'};
        EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), expected) << csidl;
        return path;
    }

    vtest::TempDir home_{"vellum-home"};
};

// The name comes from the password entry for the effective user, then from USER, then falls back
// to "user". It must match the name the profile paths are built from.
std::u16string UserName()
{
    struct passwd* pw = getpwuid(geteuid());
    const char* user = getenv("USER");
    return winplat::FromUtf8(std::string(pw ? pw->pw_name : user ? user : "user"));
}

}  // namespace

TEST_F(ShellFolders, DocumentsIsTheXdgFolderThroughDriveZ)
{
    // "$HOME" is expanded, while the escaped "\$5" stays a literal "$5", which gives "My $5
    // Papers".
    WriteUserDirs("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/My \\$5 Papers\"\n");
    std::u16string documents = Folder(CSIDL_PERSONAL);
    EXPECT_EQ(documents, HomeOnZ("/My $5 Papers"));
    EXPECT_EQ(GetFileAttributesW(documents.c_str()), FILE_ATTRIBUTE_DIRECTORY) << "made when missing";

    // A folder no Windows path can name is refused rather than handed out.
    WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\"\"\n");
    // The escaped quotes put '"' into the folder name. No Windows path can hold that character, so
    // the call gives E_FAIL and an empty path.
    EXPECT_EQ(Folder(CSIDL_PERSONAL, E_FAIL), u"");

    // XDG_CONFIG_HOME moves the file; an absolute folder is taken as it is.
    vtest::TempDir config("vellum-config");
    // With XDG_CONFIG_HOME set, the user-dirs file is read from that folder instead of ~/.config.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    FILE* f = fopen((config.Path() + "/user-dirs.dirs").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "XDG_DOCUMENTS_DIR=\"%s/elsewhere\"\n", home_.Path().c_str());
    fclose(f);
    EXPECT_EQ(Folder(CSIDL_PERSONAL), HomeOnZ("/elsewhere"));
}

TEST_F(ShellFolders, DocumentsFallsBackToTheHomeFolder)
{
    // A value that is not quoted and absolute is ignored, and the documents folder falls back to
    // ~/Documents. CSIDL_MYDOCUMENTS with the create flag gives the same path.
    WriteUserDirs("XDG_DOCUMENTS_DIR=relative/ignored\n");
    EXPECT_EQ(Folder(CSIDL_PERSONAL), HomeOnZ("/Documents"));
    EXPECT_EQ(Folder(CSIDL_MYDOCUMENTS | CSIDL_FLAG_CREATE), HomeOnZ("/Documents"));
}

TEST_F(ShellFolders, MediaFoldersExistOnlyWhenTheHostHasThem)
{
    // ~/Music does not exist yet, so the call fails.
    EXPECT_EQ(Folder(CSIDL_MYMUSIC, E_FAIL), u"") << "a missing folder gives an empty path";
    // CSIDL_FLAG_DONT_VERIFY hands out the path without creating the folder, while
    // CSIDL_FLAG_CREATE on Videos makes it.
    EXPECT_EQ(Folder(CSIDL_MYPICTURES | CSIDL_FLAG_DONT_VERIFY), HomeOnZ("/Pictures"));
    EXPECT_FALSE(filetest::Exists(HomeOnZ("/Pictures")));
    EXPECT_EQ(Folder(CSIDL_MYVIDEO | CSIDL_FLAG_CREATE), HomeOnZ("/Videos"));
    EXPECT_TRUE(filetest::Exists(HomeOnZ("/Videos")));
    // Once the host folder exists, the same Music call succeeds.
    winplat::MakeHostFolders(home_.Path() + "/Music");
    EXPECT_EQ(Folder(CSIDL_MYMUSIC), HomeOnZ("/Music"));
}

TEST_F(ShellFolders, ProfileAndSharedFoldersLieOnDriveC)
{
    // Per-user folders lie under C:\Users\<user name>, while shared ones lie under C:\ProgramData
    // or C:\Users\Public.
    std::u16string user = UserName();
    struct Case {
        int csidl;
        std::u16string path;
    } cases[] = {
        {CSIDL_PROFILE, u"C:\\Users\\" + user},
        {CSIDL_APPDATA, u"C:\\Users\\" + user + u"\\AppData\\Roaming"},
        {CSIDL_LOCAL_APPDATA, u"C:\\Users\\" + user + u"\\AppData\\Local"},
        {CSIDL_PROGRAMS, u"C:\\Users\\" + user + u"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {CSIDL_COMMON_APPDATA, u"C:\\ProgramData"},
        {CSIDL_COMMON_DOCUMENTS, u"C:\\Users\\Public\\Documents"},
        {CSIDL_COMMON_PROGRAMS, u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Folder(c.csidl), c.path);
        // Every returned folder exists as a directory when it is handed out.
        EXPECT_EQ(GetFileAttributesW(c.path.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    }
    // An identifier with no folder gives E_INVALIDARG, and so does a null output buffer.
    EXPECT_EQ(Folder(0x7F, E_INVALIDARG), u"");
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, nullptr), E_INVALIDARG);
}

TEST_F(ShellFolders, KnownFoldersByIdentifier)
{
    // The output starts as a non-null dummy, so the check below shows that a failure writes null
    // into it.
    PWSTR path = reinterpret_cast<PWSTR>(1);
    // A missing Downloads folder gives the Win32 file-not-found error as an HRESULT, not E_FAIL.
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(path, nullptr);
    CoTaskMemFree(path);
    winplat::MakeHostFolders(home_.Path() + "/Downloads");
    // Each path that succeeds is allocated for the caller and freed with CoTaskMemFree.
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path), S_OK);
    EXPECT_EQ(std::u16string(path), HomeOnZ("/Downloads"));
    CoTaskMemFree(path);
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path), S_OK);
    EXPECT_EQ(std::u16string(path), u"C:\\ProgramData");
    CoTaskMemFree(path);
    // IID_IUnknown is not a known-folder identifier, so it is refused and the output is set to
    // null.
    EXPECT_EQ(SHGetKnownFolderPath(IID_IUnknown, 0, nullptr, &path), E_INVALIDARG);
    EXPECT_EQ(path, nullptr);
}
