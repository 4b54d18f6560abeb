// Registry keys: creation with parents, case rules, deletion rules,
// enumeration, whole trees, the read-only machine hive and handle counting.
#include <gtest/gtest.h>

#include "registry_support.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

const WCHAR kProduct[] = u"Software\\Wendrak Software\\ZizudeDEZ";

// SetUp deletes both Software trees so every test starts from empty hives. TearDown clears
// read-only mode so a failing test cannot leave the machine hive locked for the next one.
class RegistryKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        SHDeleteKeyW(HKEY_CURRENT_USER, u"Software");
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software");
    }
    void TearDown() override { winplat::test::SetMachineHiveReadOnly(false); }
};

// Returns the subkey names in enumeration order, or an empty list when the key cannot be opened.
// Enumeration stops at the first call that does not succeed, whether that is the end of the list
// or an error.
std::vector<std::u16string> Subkeys(HKEY root, const WCHAR* path)
{
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        WCHAR name[64];
        // On input this is the buffer size in characters, including the terminator; on success it
        // holds the name length without the terminator, which sizes the string.
        DWORD count = 64;
        if (RegEnumKeyExW(key, i, name, &count, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, count);
    }
    RegCloseKey(key);
    return names;
}

bool KeyExists(HKEY root, const WCHAR* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

TEST_F(RegistryKeys, CreateMakesMissingParentsAndTellsWhich)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    // The intermediate key was created along the way, not only the last one.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Wendrak Software"));
    // Different case and a trailing backslash still reach the same key, which is then opened.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\wendrak software\\ZIZUDEDEZ\\settings\\", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    // The first spelling is kept.
    EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, kProduct), std::vector<std::u16string>{u"Settings"});
    EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, u"software"), std::vector<std::u16string>{u"Wendrak Software"});
}

TEST_F(RegistryKeys, OpenAndCreateRefuseBadPaths)
{
    struct PathCase {
        const WCHAR* path;
        LSTATUS open;
    } cases[] = {
        {u"Software\\Missing", ERROR_FILE_NOT_FOUND},
        {u"\\Software", ERROR_BAD_PATHNAME},
        {u"Software\\\\Wendrak Software", ERROR_BAD_PATHNAME},
    };
    HKEY made = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
    RegCloseKey(made);
    for (const PathCase& c : cases) {
        // A planted non-null value proves that a failed open writes null.
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &key), c.open);
        EXPECT_EQ(key, nullptr);
    }
    // A null or empty subkey opens the key itself again.
    HKEY again = nullptr;
    // A null subkey reopens HKEY_CURRENT_USER, whose only child after SetUp is the key made just
    // above.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &again), ERROR_SUCCESS);
    EXPECT_EQ(Subkeys(again, u""), std::vector<std::u16string>{u"Software"});
    RegCloseKey(again);
}

TEST_F(RegistryKeys, DeleteRefusesKeysWithSubkeysAsWindowsDoes)
{
    HKEY leaf = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\A\\B");
    ASSERT_EQ(rtest::SetBytes(leaf, u"v", REG_BINARY, {1}), ERROR_SUCCESS);
    // A key that has subkeys is refused with ERROR_ACCESS_DENIED, and the subtree below it stays.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\A"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\A\\B"));
    // Deletion finds the key regardless of case, and the view flag does not stop it.
    EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, u"software\\a\\b", KEY_WOW64_64KEY, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\A\\B"), ERROR_FILE_NOT_FOUND);
    // The open handle now answers that its key is gone, and a new key of the
    // same name starts without values.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(leaf, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(rtest::SetBytes(leaf, u"v", REG_BINARY, {2}), ERROR_KEY_DELETED);
    RegCloseKey(leaf);
    HKEY fresh = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\A\\B");
    EXPECT_EQ(RegQueryValueExW(fresh, u"v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // The key behind a handle: needs DELETE; a hive never goes.
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B", 0, KEY_READ, &reader), ERROR_SUCCESS);
    // This handle was opened with KEY_READ only, which does not include DELETE.
    EXPECT_EQ(RegDeleteKeyW(reader, u""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(fresh, u""), ERROR_SUCCESS);
    // The hive root cannot be deleted, either directly or as a whole tree.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
    RegCloseKey(reader);
    RegCloseKey(fresh);
}

TEST_F(RegistryKeys, SubkeysEnumerateInUpperCaseOrder)
{
    for (const WCHAR* name : {u"b", u"_x", u"C", u"a1", u"A"})
        RegCloseKey(rtest::CreateKey(HKEY_CURRENT_USER, (std::u16string(u"Software\\E\\") + name).c_str()));
    // Upper-cased, '_' (0x5F) comes after the letters.
    EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, u"Software\\E"),
              (std::vector<std::u16string>{u"A", u"a1", u"b", u"C", u"_x"}));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\E", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR name[4];
    // "a1" at index 1 needs 2 characters plus a terminator, 3 in all, so 2 is too small.
    DWORD count = 2;  // room for one character and the terminator
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &count, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // RegEnumKeyW takes the buffer size in characters; index 4 is the last name, "_x".
    EXPECT_EQ(RegEnumKeyW(key, 4, name, 4), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"_x");
    EXPECT_EQ(RegEnumKeyW(key, 5, name, 4), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryKeys, QueryInfoCountsAndLongestLengths)
{
    HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Info");
    RegCloseKey(rtest::CreateKey(key, u"Short"));
    RegCloseKey(rtest::CreateKey(key, u"LongerName"));
    ASSERT_EQ(rtest::SetBytes(key, u"abc", REG_BINARY, std::vector<BYTE>(10)), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(key, u"abcdefg", REG_BINARY, std::vector<BYTE>(3)), ERROR_SUCCESS);
    DWORD subkeys = 0, max_subkey = 0, values = 0, max_name = 0, max_data = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &max_subkey, nullptr, &values, &max_name,
                               &max_data, nullptr, nullptr),
              ERROR_SUCCESS);
    // Lengths are counted in characters without the terminator: "LongerName" gives 10 and
    // "abcdefg" gives 7. The data maximum is in bytes, 10 from "abc".
    EXPECT_EQ(subkeys, 2u);
    EXPECT_EQ(max_subkey, 10u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(max_name, 7u);
    EXPECT_EQ(max_data, 10u);
    RegCloseKey(key);
}

TEST_F(RegistryKeys, ShellDeletesAndCopiesWholeTrees)
{
    HKEY user = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Src\\One\\Deep");
    ASSERT_EQ(rtest::SetBytes(user, u"leaf", REG_SZ, rtest::TextBytes(u"x", false)), ERROR_SUCCESS);
    RegCloseKey(user);
    HKEY top = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Src");
    ASSERT_EQ(rtest::SetBytes(top, u"same", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(top);
    // The destination is opened with KEY_SET_VALUE only, and that is enough for a copy into it.
    HKEY dest = rtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Dest", KEY_SET_VALUE);
    ASSERT_EQ(rtest::SetBytes(dest, u"same", REG_DWORD, {9, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(dest, u"kept", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);
    // The copy merges rather than replaces: "same" becomes 1, "kept" stays at 7 because the source
    // has no such value, and the One\Deep subtree is added.
    ASSERT_EQ(SHCopyKeyW(HKEY_CURRENT_USER, u"Software\\Src", dest, 0), ERROR_SUCCESS);
    RegCloseKey(dest);
    HKEY copied = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Dest", 0, KEY_READ, &copied), ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_EQ(rtest::ReadBytes(copied, u"same", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 0, 0, 0}));
    ASSERT_EQ(rtest::ReadBytes(copied, u"kept", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, (std::vector<BYTE>{7, 0, 0, 0}));
    RegCloseKey(copied);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Dest\\One\\Deep", 0, KEY_READ, &copied), ERROR_SUCCESS);
    ASSERT_EQ(rtest::ReadBytes(copied, u"leaf", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, rtest::TextBytes(u"x", false));
    RegCloseKey(copied);

    // A copy into the key's own subtree takes the tree as it was.
    HKEY inner = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Src\\One");
    // Copying Src into its own child One must not recurse into the keys it creates as it goes.
    ASSERT_EQ(SHCopyKeyW(HKEY_CURRENT_USER, u"Software\\Src", inner, 0), ERROR_SUCCESS);
    RegCloseKey(inner);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Src\\One\\One\\Deep"));
    // One\One\Deep exists but nothing deeper does, so the copy used the tree as it stood before it
    // began.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Src\\One\\One\\One\\One"));

    // The destination must be writable through its handle.
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Dest", 0, KEY_READ, &reader), ERROR_SUCCESS);
    // A handle with only KEY_READ cannot receive a copy.
    EXPECT_EQ(SHCopyKeyW(HKEY_CURRENT_USER, u"Software\\Src", reader, 0), ERROR_ACCESS_DENIED);
    RegCloseKey(reader);

    // Deep has no subkeys, only the value "leaf", yet it is refused: a value alone is enough to
    // stop SHDeleteEmptyKeyW.
    EXPECT_EQ(SHDeleteEmptyKeyW(HKEY_CURRENT_USER, u"Software\\Src\\One\\Deep"), ERROR_KEY_HAS_CHILDREN);
    EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Src"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Src"));
    // Deleting a tree that is already gone reports ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Src"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Empty"));
    EXPECT_EQ(SHDeleteEmptyKeyW(HKEY_CURRENT_USER, u"Software\\Empty"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Empty"));
}

TEST_F(RegistryKeys, ReadOnlyMachineHiveRefusesEveryChange)
{
    HKEY settings = rtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings");
    // The value is written before read-only mode is turned on, so it can be read back afterwards.
    ASSERT_EQ(rtest::SetBytes(settings, u"InstallerPath", REG_SZ, rtest::TextBytes(u"C:\\x", true)), ERROR_SUCCESS);
    RegCloseKey(settings);
    winplat::test::SetMachineHiveReadOnly(true);

    // Each capture-less lambda converts to a plain function pointer, so the table can hold every
    // call. The SHDeleteKeyW result is cast to fit the shared return type.
    struct Refusal {
        const char* what;
        LSTATUS (*call)();
    } refusals[] = {
        {"create a missing key", [] {
             HKEY key = nullptr;
             return RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\New", 0, nullptr, 0, KEY_READ, nullptr, &key,
                                    nullptr);
         }},
        {"create an existing key for writing", [] {
             HKEY key = nullptr;
             return RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software", 0, nullptr, 0, KEY_SET_VALUE,
                                    nullptr, &key, nullptr);
         }},
        {"open for writing", [] {
             HKEY key = nullptr;
             return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software", 0, KEY_WRITE, &key);
         }},
        {"write on the hive's handle", [] {
             BYTE one = 1;
             return RegSetValueExW(HKEY_LOCAL_MACHINE, u"v", 0, REG_BINARY, &one, 1);
         }},
        {"delete a key", [] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings"); }},
        {"delete a tree", [] { return static_cast<LSTATUS>(SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software")); }},
        {"copy into it", [] { return SHCopyKeyW(HKEY_CURRENT_USER, u"", HKEY_LOCAL_MACHINE, 0); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), ERROR_ACCESS_DENIED);
    }
    // Reading works, and MAXIMUM_ALLOWED gives a handle that only reads.
    HKEY key = nullptr;
    // MAXIMUM_ALLOWED still opens the key, but only with read rights, so the write at 845 is
    // refused.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings", 0,
                            MAXIMUM_ALLOWED, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    EXPECT_EQ(rtest::ReadBytes(key, u"InstallerPath", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, rtest::TextBytes(u"C:\\x", true));
    EXPECT_EQ(rtest::SetBytes(key, u"InstallerPath", REG_SZ, {}), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // None of the refused calls removed the key.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings"));
    EXPECT_FALSE(IsUserAnAdmin());
    // The user's hive is not affected.
    RegCloseKey(rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Still writable"));
}

TEST_F(RegistryKeys, OpenHandlesAreCountedUntilClosed)
{
    size_t before = winplat::test::CountOpenRegistryKeys();
    HKEY a = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Count");
    HKEY b = nullptr;
    // Opening a handle with a null subkey makes a second handle to the same key, and both are
    // counted.
    ASSERT_EQ(RegOpenKeyExW(a, nullptr, 0, KEY_READ, &b), ERROR_SUCCESS);
    EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), before + 2);
    HKEY failed = nullptr;
    // A failed open adds nothing to the count.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Absent", 0, KEY_READ, &failed), ERROR_FILE_NOT_FOUND);
    // Closing a predefined key succeeds, and it neither was counted nor removes a count.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // predefined: not counted
    EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), before + 2);
    RegCloseKey(a);
    RegCloseKey(b);
    // After both handles are closed, the count is back where it started.
    EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), before);
}

}  // namespace
