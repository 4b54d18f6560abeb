// Standard and product folders, volumes, shell services, file times and the
// purge of old files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

#include "date_time_support.h"
#include "file_support.h"
#include "foundation/LFile.h"
#include "foundation/LFileTime.h"
#include "foundation/LFormatByteSize.h"
#include "foundation/LStrFunctions.h"
#include "winplat/crt_time.h"
#include "winplat/testing.h"
#include "winplat/testing_shell.h"
#include "winplat/winplat.h"

namespace {

using filetest::Exists;
using filetest::WriteBytes;

// Calls a getter that fills a kLNameSize buffer and returns the text. The buffer starts as
// "stale", so a getter that leaves it untouched shows up as "stale" in a failed expectation rather
// than passing as an empty answer.
std::u16string Folder(void (*get)(WCHAR*))
{
    WCHAR buffer[kLNameSize] = u"stale";
    get(buffer);
    return buffer;
}

using vtest::UseZone;

// Standard folders come back without a trailing backslash, except the temp folder, which keeps
// one. Forcing lookups to fail shows which folders fall back to another and which answer empty.
TEST(StandardFolders, AnswerTheShellsFoldersAndFallBack)
{
    std::u16string documents = Folder(LFile::GetDocumentsFolder);
    ASSERT_FALSE(documents.empty());
    EXPECT_NE(documents.back(), u'\\');
    EXPECT_FALSE(Folder(LFile::GetAppDataFolder).empty());
    EXPECT_FALSE(Folder(LFile::GetCommonProgramsFolder).empty());
    std::u16string temp = Folder(LFile::GetTempFolder);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), u'\\');

    // A failed CSIDL_MYVIDEO lookup makes the videos folder fall back to the documents folder. A
    // failed CSIDL_APPDATA lookup has no fallback and gives the empty string.
    winplat::test::FailStandardFolder(CSIDL_MYVIDEO);
    winplat::test::FailStandardFolder(CSIDL_APPDATA);
    EXPECT_EQ(Folder(LFile::GetVideosFolder), documents);
    EXPECT_EQ(Folder(LFile::GetAppDataFolder), u"");
    // With CSIDL_PERSONAL failing as well, the fallback has nothing left, so the videos folder is
    // empty too.
    winplat::test::FailStandardFolder(CSIDL_PERSONAL);
    EXPECT_EQ(Folder(LFile::GetVideosFolder), u"");
    // Forced failures stay in force until cleared, so each group clears them before the next one
    // starts.
    winplat::test::ClearStandardFolderFailures();

    // While id -2 is marked as failing, the downloads folder answers empty.
    winplat::test::FailStandardFolder(-2);
    EXPECT_EQ(Folder(LFile::GetDownloadsFolder), u"");
    winplat::test::ClearStandardFolderFailures();
    PWSTR made = nullptr;
    // KF_FLAG_CREATE makes the shell create the folder if needed. The returned path is allocated
    // by the shell and is freed with CoTaskMemFree after the comparison.
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_CREATE, nullptr, &made), S_OK);
    EXPECT_EQ(Folder(LFile::GetDownloadsFolder), std::u16string(made));
    CoTaskMemFree(made);
    // Hiding the export makes the lookup look absent from shell32.dll, and downloads then answers
    // empty. The export is shown again afterwards so later tests see it.
    winplat::test::HideSystemExport("shell32.dll", "SHGetKnownFolderPath", true);
    EXPECT_EQ(Folder(LFile::GetDownloadsFolder), u"");
    winplat::test::HideSystemExport("shell32.dll", "SHGetKnownFolderPath", false);
}

// The DACL's single entry: ACCESS_ALLOWED, inheritable, GENERIC_ALL, S-1-1-0.
void ExpectOpenToEveryone(const std::u16string& path)
{
    std::vector<BYTE> acl;
    ASSERT_TRUE(winplat::test::ReadRecordedFileDacl(path.c_str(), &acl)) << std::string(path.begin(), path.end());
    // 8 bytes of ACL header plus a 20-byte entry: a 4-byte ACE header, a 4-byte access mask and
    // the 12-byte SID compared below. Checking first makes short data fail the assertion instead
    // of being indexed past its end.
    ASSERT_GE(acl.size(), 8u + 20u);
    // The entry count is a little-endian 16-bit value at offset 4 of the ACL header.
    EXPECT_EQ(acl[4] | acl[5] << 8, 1);  // one entry
    const BYTE* ace = &acl[8];
    EXPECT_EQ(ace[0], 0);                                  // ACCESS_ALLOWED_ACE_TYPE
    EXPECT_EQ(ace[1], OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    // The mask is assembled little-endian. The top byte is cast to DWORD so the shift by 24 is
    // done unsigned.
    EXPECT_EQ(ace[4] | ace[5] << 8 | ace[6] << 16 | static_cast<DWORD>(ace[7]) << 24, GENERIC_ALL);
    const BYTE world[] = {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    // The SID starts right after the mask, at offset 8 of the entry.
    EXPECT_EQ(std::vector<BYTE>(ace + 8, ace + 20), std::vector<BYTE>(world, world + 12));
}

// The user and shared data folders are their app data base plus the product path, and they are
// created when asked for. Shared folders made this way carry the recorded open DACL at every
// level, and folders that already existed get none.
TEST(ProductFolders, AreMadeBelowTheirBaseOnly)
{
    std::u16string user = Folder(LFile::GetUserDataFolder);
    EXPECT_EQ(user, Folder(LFile::GetAppDataFolder) + u"\\Wendrak Software\\ZizudeDEZ");
    // Asking for the folder is enough to create it.
    EXPECT_TRUE(LFile::IsFolder(user.c_str()));
    WCHAR sub[kLNameSize];
    LFile::GetUserDataSubfolder(u"Logs", sub);
    EXPECT_EQ(std::u16string(sub), user + u"\\Logs");
    EXPECT_TRUE(LFile::IsFolder(sub));

    std::u16string shared = Folder(LFile::GetSharedDataFolder);
    EXPECT_EQ(shared, Folder(LFile::GetCommonAppDataFolder) + u"\\Wendrak Software\\ZizudeDEZ");
    // The intermediate folder is checked as well, so each level the call creates gets the DACL,
    // not only the last one.
    ExpectOpenToEveryone(Folder(LFile::GetCommonAppDataFolder) + u"\\Wendrak Software");
    ExpectOpenToEveryone(shared);
    LFile::GetSharedDataSubfolder(u"Queue", sub);
    ExpectOpenToEveryone(sub);

    // Existing folders keep their security.
    std::u16string common = Folder(LFile::GetCommonAppDataFolder);
    // Kept is created directly, before the product call, so GetSharedDataSubfolder finds it
    // already present.
    ASSERT_TRUE(LFile::CreateFolderChain((common + u"\\Wendrak Software\\ZizudeDEZ\\Kept").c_str()) || true);
    ASSERT_TRUE(LFile::IsFolder((common + u"\\Wendrak Software\\ZizudeDEZ\\Kept").c_str()));
    LFile::GetSharedDataSubfolder(u"Kept", sub);
    std::vector<BYTE> acl;
    // No recorded DACL means the call left the existing folder's security alone.
    EXPECT_FALSE(winplat::test::ReadRecordedFileDacl(sub, &acl));

    // No base: nothing, and nothing made in the current folder.
    winplat::test::FailStandardFolder(CSIDL_APPDATA);
    winplat::test::FailStandardFolder(CSIDL_COMMON_APPDATA);
    // With both bases failing, every product folder and subfolder answers empty.
    EXPECT_EQ(Folder(LFile::GetUserDataFolder), u"");
    EXPECT_EQ(Folder(LFile::GetSharedDataFolder), u"");
    LFile::GetUserDataSubfolder(u"Logs", sub);
    EXPECT_EQ(std::u16string(sub), u"");
    winplat::test::ClearStandardFolderFailures();
    // Relative names are checked because joining the product path to an empty base would have
    // created these folders in the current folder.
    EXPECT_FALSE(Exists(u"Wendrak Software"));
    EXPECT_FALSE(Exists(u"Logs"));
}

// The program folder is values[0] without its file name, taken from the shared LProgramArguments.
// A count of -1 or 0 gives nothing. The singleton is reset at the end so other tests see count -1
// and no values.
TEST(ProductFolders, ProgramFolderComesFromTheHostsArguments)
{
    LProgramArguments& arguments = LProgramArguments::Get();
    EXPECT_EQ(arguments.count, -1);
    EXPECT_EQ(Folder(LFile::GetProgramFolder), u"");
    EXPECT_EQ(Folder(LFile::GetHelpFolder), u"");
    // An unknown program folder must not lead to a Help folder in the current folder.
    EXPECT_FALSE(Exists(u"Help"));
    // The program folder exists first; GetHelpFolder then creates Help inside it.
    filetest::MakeFolder(u"C:\\Prog");
    const WCHAR* values[] = {u"C:\\Prog\\app.exe", u"--x"};
    arguments.values = values;
    arguments.count = 0;
    EXPECT_EQ(Folder(LFile::GetProgramFolder), u"");
    arguments.count = 2;
    EXPECT_EQ(Folder(LFile::GetProgramFolder), u"C:\\Prog");
    EXPECT_EQ(Folder(LFile::GetHelpFolder), u"C:\\Prog\\Help");
    EXPECT_TRUE(LFile::IsFolder(u"C:\\Prog\\Help"));
    arguments.count = -1;
    arguments.values = nullptr;
}

// File system names are compared case-sensitively. FAT16 and older give class 0, FAT32 and FAT16B
// give 1, and anything else gives 2, including "fat32" and the empty name.
TEST(Volumes, ClassesSizesAndByteTexts)
{
    const struct {
        const WCHAR* name;
        uint8_t volumeClass;
    } classes[] = {{u"NTFS", 2}, {u"FAT32", 1}, {u"exFAT", 2}, {u"FAT16B", 1}, {u"FAT16", 0},
                   {u"FAT12", 0}, {u"FAT", 0},  {u"HFS", 2},   {u"", 2},       {u"fat32", 2}};
    for (const auto& c : classes) {
        winplat::test::SetVolumeFileSystemName(u"C:\\", c.name);
        EXPECT_EQ(LFile::GetVolumeClass(u"C:\\"), c.volumeClass) << std::string(c.name, c.name + 6);
    }
    // nullptr drops the forced name so the host's real values return.
    winplat::test::SetVolumeFileSystemName(u"C:\\", nullptr);
    WCHAR format[kLNameSize] = u"stale";
    // A path that is not a volume root gives an empty format and class 2, the same as an unknown
    // name.
    LFile::GetVolumeFormat(format, u"C:\\not-a-root\\");
    EXPECT_EQ(std::u16string(format), u"");
    EXPECT_EQ(LFile::GetVolumeClass(u"C:\\not-a-root\\"), 2);

    // 0x7FFFFFFFFFFFFFFF is the answer for a missing path, so a real drive must report less than
    // it. Capacity is never below free space.
    EXPECT_LT(LFile::GetDriveFreeSpace(u"C:\\"), 0x7FFFFFFFFFFFFFFFull);
    EXPECT_GE(LFile::GetDriveCapacity(u"C:\\"), LFile::GetDriveFreeSpace(u"C:\\"));
    EXPECT_EQ(LFile::GetDriveFreeSpace(u"C:\\missing"), 0x7FFFFFFFFFFFFFFFull);
    EXPECT_EQ(LFile::GetDriveCapacity(u"C:\\missing"), 0x7FFFFFFFFFFFFFFFull);

    // Sizes are divided by 1024 into whole units and truncated. 1600 bytes is 1.56 KB and shows as
    // "1 KB". TB is the largest unit, so 2^64-1 bytes shows as 2^24-1 = 16777215 TB.
    const struct {
        uint64_t bytes;
        const WCHAR* text;
    } sizes[] = {{0, u"0 Bytes"},           {1023, u"1023 Bytes"},      {1024, u"1 KB"},
                 {1600, u"1 KB"},           {1048575, u"1023 KB"},      {1048576, u"1 MB"},
                 {5ull << 30, u"5 GB"},     {1ull << 40, u"1 TB"},      {~0ull, u"16777215 TB"}};
    for (const auto& c : sizes) {
        WCHAR text[kLNameSize];
        LFormatByteSize(c.bytes, text);
        EXPECT_EQ(std::u16string(text), c.text) << c.bytes;
    }
}

// A shell link whose location record names base + suffix (narrow, and wide
// when asked), then the string data the flags ask for.
std::string Link(const std::string& base, const std::string& suffix, bool wide, const std::u16string& arguments = u"")
{
    // u16 appends the low byte first, so every field is little-endian; u32 is written as two u16
    // halves.
    auto u16 = [](std::string& out, uint32_t v) { out += static_cast<char>(v), out += static_cast<char>(v >> 8); };
    auto u32 = [&](std::string& out, uint32_t v) { u16(out, v & 0xFFFF), u16(out, v >> 16); };
    // The 0x20 bit is set only when arguments are given, matching the argument string appended at
    // the end.
    DWORD flags = 0x02 | (arguments.empty() ? 0 : 0x20) | 0x80;
    std::string link;
    u32(link, 0x4C);
    link += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    u32(link, flags);
    // The header starts with its own size, 0x4C. Padding it with zeros places the location record
    // at offset 0x4C.
    link.resize(0x4C, '\0');
    std::string info;
    // The narrow header holds seven 32-bit fields (0x1C). The wide one adds the two wide offsets,
    // giving nine (0x24).
    DWORD header = wide ? 0x24 : 0x1C;
    size_t strings = header;
    // For "C:\\Target\\" and "file.txt" in narrow form, the base is at 28 and the suffix at 39.
    // The record size is 48, the end of the suffix's NUL.
    size_t baseAt = strings, suffixAt = baseAt + base.size() + 1;
    size_t wideBaseAt = suffixAt + suffix.size() + 1, wideSuffixAt = wideBaseAt + 2 * (base.size() + 1);
    size_t size = wide ? wideSuffixAt + 2 * (suffix.size() + 1) : wideBaseAt;
    u32(info, static_cast<uint32_t>(size));
    u32(info, header);
    u32(info, 1);  // VolumeIDAndLocalBasePath
    u32(info, 0);  // no volume record needed here
    u32(info, static_cast<uint32_t>(baseAt));
    u32(info, 0);
    u32(info, static_cast<uint32_t>(suffixAt));
    if (wide) {
        u32(info, static_cast<uint32_t>(wideBaseAt));
        u32(info, static_cast<uint32_t>(wideSuffixAt));
    }
    // In wide form the narrow base is all '?', so a correct target can come only from the wide
    // strings.
    info += wide ? std::string(base.size(), '?') : base;
    info += '\0';
    info += suffix;
    info += '\0';
    if (wide) {
        // Each byte is widened unsigned to one UTF-16 unit. The two UTF-8 bytes of 'ä' therefore
        // become the two units expected in the wide case.
        for (char c : base + std::string(1, '\0') + suffix + std::string(1, '\0'))
            u16(info, static_cast<unsigned char>(c));
    }
    link += info;
    if (!arguments.empty()) {
        // Arguments are a 16-bit count of units followed by the units.
        u16(link, static_cast<uint32_t>(arguments.size()));
        for (char16_t c : arguments)
            u16(link, c);
    }
    return link;
}

TEST(ShellServices, ResolvesShortcutsBoundedByTheFile)
{
    // In the string-data cut, the record for "C:\\T\\" and "f" is 35 bytes. Cutting at 0x4C + 40
    // leaves 5 bytes of an argument string whose count claims 11 units.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        std::u16string target;
    } cases[] = {
        {"narrow", Link("C:\\Target\\", "file.txt", false), true, u"C:\\Target\\file.txt"},
        {"wide", Link("C:\\Tärget\\", "f.txt", true, u"-x"), true, u"C:\\T\u00C3\u00A4rget\\f.txt"},
        {"cut in the location record", Link("C:\\Target\\", "file.txt", false).substr(0, 0x4C + 20), false, u""},
        {"cut in the string data", Link("C:\\T\\", "f", false, u"--arguments").substr(0, 0x4C + 40), false, u""},
        {"not a link", std::string(100, 'x'), false, u""},
        {"empty", "", false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(u"C:\\shortcut.lnk", c.bytes));
        // Starting from "stale" shows that a failure empties the target.
        WCHAR target[kLNameSize] = u"stale";
        EXPECT_EQ(LFile::ResolveShortcut(target, u"C:\\shortcut.lnk"), c.ok);
        EXPECT_EQ(std::u16string(target), c.target);
    }
    WCHAR target[kLNameSize];
    EXPECT_FALSE(LFile::ResolveShortcut(target, u"C:\\missing.lnk"));
    // A location record claiming more than the file holds.
    std::string claim = Link("C:\\T\\", "f", false);
    // These are the low two bytes of the record's size field. The claimed size goes from 35 to
    // 65535 bytes, far past the end of the file.
    claim[0x4C] = '\xFF';
    claim[0x4D] = '\xFF';
    ASSERT_TRUE(WriteBytes(u"C:\\claim.lnk", claim));
    EXPECT_FALSE(LFile::ResolveShortcut(target, u"C:\\claim.lnk"));
}

// With no bin, the answer is empty, and a hidden folder on its own is not taken for the bin. Only
// folders inside $Recycle.Bin count as bin folders, not the bin itself.
TEST(ShellServices, FindsTheRecycleBinAndReleasesItsFolders)
{
    WCHAR bin[kLNameSize] = u"stale";
    LFile::FindRecycleBinFolder(u"C:\\", bin);
    EXPECT_EQ(std::u16string(bin), u"");
    filetest::MakeFolder(u"C:\\Hidden");
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Hidden", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(winplat::test::MakeRecycleBin(u"C:\\"));
    LFile::FindRecycleBinFolder(u"C:\\", bin);
    EXPECT_EQ(std::u16string(bin), u"C:\\$Recycle.Bin");
    EXPECT_TRUE(LFile::IsRecycleBinFolder(u"C:\\$Recycle.Bin\\S-1-5-21-1000"));
    EXPECT_FALSE(LFile::IsRecycleBinFolder(u"C:\\$Recycle.Bin"));
    EXPECT_FALSE(LFile::IsRecycleBinFolder(u"C:\\Hidden"));
    EXPECT_FALSE(LFile::IsRecycleBinFolder(u"C:\\missing"));
    // Every shell folder object used by these lookups has been released.
    EXPECT_EQ(winplat::test::LiveShellFolders(), 0);
}

// Only a lowercase .bmp name is accepted, and only for an existing file. Refused files make no
// SystemParametersInfo call.
TEST(ShellServices, SetsOnlyBitmapWallpapers)
{
    // Draining earlier recorded calls lets the checks below see only this test's calls.
    winplat::test::TakeSystemParametersCalls();
    ASSERT_TRUE(WriteBytes(u"C:\\paper.bmp", "BM"));
    ASSERT_TRUE(WriteBytes(u"C:\\PAPER2.BMP", "BM"));
    EXPECT_FALSE(LFile::SetDesktopWallpaper(u"C:\\PAPER2.BMP"));
    EXPECT_FALSE(LFile::SetDesktopWallpaper(u"C:\\missing.bmp"));
    EXPECT_TRUE(winplat::test::TakeSystemParametersCalls().empty());
    EXPECT_TRUE(LFile::SetDesktopWallpaper(u"C:\\paper.bmp"));
    std::vector<winplat::test::SystemParametersCall> calls = winplat::test::TakeSystemParametersCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].action, static_cast<UINT>(SPI_SETDESKWALLPAPER));
    EXPECT_EQ(calls[0].text, u"C:\\paper.bmp");
    EXPECT_EQ(calls[0].win_ini, static_cast<UINT>(SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
}

void SetCreationTime(const WCHAR* path, int64_t seconds)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets the same open work on folders too.
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Adding 11644473600 seconds moves Unix time to the FILETIME epoch. Each second is 10,000,000
    // ticks of 100 ns.
    uint64_t ticks = static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ull;
    FILETIME created{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
    CloseHandle(file);
}

TEST(FileTimes, SizesTimesAndThePurge)
{
    UseZone("UTC");
    filetest::MakeFolder(u"C:\\sizes");
    filetest::MakeFolder(u"C:\\sizes\\in");
    ASSERT_TRUE(WriteBytes(u"C:\\sizes\\a", std::string(1000, 'a')));
    ASSERT_TRUE(WriteBytes(u"C:\\sizes\\in\\b", std::string(24, 'b')));
    HANDLE big = CreateFileW(u"C:\\sizes\\big", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(big, INVALID_HANDLE_VALUE);
    LARGE_INTEGER five;
    // 5 GiB is past 32 bits, so the folder sizes must be summed in 64 bits.
    five.QuadPart = 5ll << 30;
    ASSERT_TRUE(SetFilePointerEx(big, five, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(big));
    CloseHandle(big);
    // The big file gets its length by moving its end; no data is written.
    EXPECT_EQ(LFile::GetFolderSize(u"C:\\sizes", false), (5ull << 30) + 1000);
    EXPECT_EQ(LFile::GetFolderSize(u"C:\\sizes", true), (5ull << 30) + 1024);

    const int64_t now = 1700000000;
    // A fixed clock makes each file's age exact.
    winplat::test::FixCurrentTime(true, now);
    filetest::MakeFolder(u"C:\\old");
    filetest::MakeFolder(u"C:\\old\\sub");
    for (const WCHAR* name : {u"C:\\old\\a.log", u"C:\\old\\b.log", u"C:\\old\\c.txt", u"C:\\old\\d.log"})
        ASSERT_TRUE(WriteBytes(name, "x"));
    SetCreationTime(u"C:\\old\\a.log", now - 31 * 86400);
    SetCreationTime(u"C:\\old\\b.log", now - 29 * 86400);
    SetCreationTime(u"C:\\old\\c.txt", now - 90 * 86400);
    // The limit of 30 days is 2,592,000 s, and d.log is 2,592,001 s old, so it goes while b.log at
    // 29 days stays.
    SetCreationTime(u"C:\\old\\d.log", now - 30 * 86400 - 1);
    EXPECT_EQ(LFile::GetCreationTime(u"C:\\old\\a.log"), now - 31 * 86400);
    EXPECT_EQ(LFile::GetCreationTime(u"C:\\missing"), 0);
    // A limit of 0 days deletes nothing.
    LFile::DeleteOldFiles(u"C:\\old", u"*.*", 0);
    EXPECT_TRUE(Exists(u"C:\\old\\a.log"));
    LFile::DeleteOldFiles(u"C:\\old", u"*.log", 30);
    EXPECT_FALSE(Exists(u"C:\\old\\a.log"));
    EXPECT_FALSE(Exists(u"C:\\old\\d.log"));
    EXPECT_TRUE(Exists(u"C:\\old\\b.log"));
    EXPECT_TRUE(Exists(u"C:\\old\\c.txt"));
    // 2147483647 × 86400 is 185,542,587,100,800 seconds. The 90-day-old c.txt is far younger and
    // stays, and the sub folder survives the *.* pattern.
    LFile::DeleteOldFiles(u"C:\\old", u"*.*", 0x7FFFFFFF);  // days x 86400 does not wrap
    EXPECT_TRUE(Exists(u"C:\\old\\c.txt"));
    EXPECT_TRUE(LFile::IsFolder(u"C:\\old\\sub"));
    winplat::test::FixCurrentTime(false);
}

TEST(FileTimes, ConvertWithTheZone)
{
    // 2020-01-01 00:00:00 UTC.
    const uint64_t ticks = 132223104000000000ull;
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    UseZone("UTC");
    // 132223104000000000 / 10,000,000 is 13,222,310,400 s. Minus 11,644,473,600 that gives
    // 1,577,836,800.
    EXPECT_EQ(LFileTimeToDateTime(time).GetSeconds(), 1577836800);
    EXPECT_EQ(LFileTimeToDateTimeNoZone(time).GetSeconds(), 1577836800);
    FILETIME back{};
    ASSERT_TRUE(LDateTimeToFileTime(LDateTime(1577836800), back));
    EXPECT_EQ(static_cast<uint64_t>(back.dwHighDateTime) << 32 | back.dwLowDateTime, ticks);

    UseZone("Europe/Berlin");
    // Fixing the clock in January selects the winter bias.
    winplat::test::FixCurrentTime(true, 1577836800);  // winter: the bias is one hour
    EXPECT_EQ(LFileTimeToDateTime(time).GetSeconds(), 1577836800);
    // Only the zone-free conversion moves, by the one-hour bias. The zoned conversion and the
    // conversion back keep UTC ticks.
    EXPECT_EQ(LFileTimeToDateTimeNoZone(time).GetSeconds(), 1577836800 - 3600);
    ASSERT_TRUE(LDateTimeToFileTime(LDateTime(1577836800), back));
    EXPECT_EQ(static_cast<uint64_t>(back.dwHighDateTime) << 32 | back.dwLowDateTime, ticks);
    winplat::test::FixCurrentTime(false);
    UseZone("UTC");

    FILETIME invalid{0xFFFFFFFF, 0xFFFFFFFF};
    // A FILETIME with all bits set converts to 0 seconds.
    EXPECT_EQ(LFileTimeToDateTime(invalid).GetSeconds(), 0);
}

}  // namespace
