// What the machine-wide settings allow: the write-access test in each mode
// of the machine hive, the DACL given to the product key, and the token
// privilege switch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/LSharedSettings.h"
#include "foundation/LSharedSettingsSecurity.h"
#include "foundation/LTokenPrivilege.h"
#include "registry_support.h"
#include "winplat/registry.h"
#include "winplat/security.h"
#include "winplat/testing.h"

namespace {

using regtest::kKey;

using regtest::kProduct;

class SettingsSecurity : public regtest::RegistryTest
{
};

// TestWriteAccess answers by really writing a TestAdmin value and removing it, not by reading one.
// A "1" left by an earlier process therefore never makes it say yes: it says yes only when the
// write itself succeeds.
TEST_F(SettingsSecurity, TestWriteAccessAnswersForTheWriteItself)
{
    const struct {
        const char* what;
        bool readOnly;
        DWORD failWrites;
        bool leftOver;  // a TestAdmin of "1" that an earlier process left
        bool answer;
    } cases[] = {
        {"writable", false, 0, false, true},
        {"writable, with one left over", false, 0, true, true},
        {"read-only", true, 0, false, false},
        {"read-only, with one left over", true, 0, true, false},
        {"writes refused, with one left over", false, ERROR_DISK_FULL, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no Settings key, then adds the left-over value if the case asks
        // for one.
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
        if (c.leftOver)
            regtest::Put(HKEY_LOCAL_MACHINE, kKey, u"TestAdmin", REG_SZ, regtest::TextBytes(u"1"));
        winplat::test::SetMachineHiveReadOnly(c.readOnly);
        // Both refusals are switched on just for the call and off right after, so the checks that
        // follow run with normal access.
        winplat::test::FailRegistryValueWrites(c.failWrites);
        EXPECT_EQ(LSharedSettings::TestWriteAccess(), c.answer);
        winplat::test::SetMachineHiveReadOnly(false);
        winplat::test::FailRegistryValueWrites(0);
        // When the hive is writable, the probe must not stay behind, and a left-over one is gone
        // too. In read-only cases nothing could be removed, so the value is not checked.
        if (!c.readOnly) {
            EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"TestAdmin"));
        }
    }
}

// One access-allowed entry of a recorded DACL.
struct Ace {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    // The SID's raw bytes, copied from the rest of the entry after its header and mask.
    std::vector<BYTE> sid;
};

// The entries of an ACL's raw bytes; fails the test on a malformed list.
std::vector<Ace> ParseAcl(const std::vector<BYTE>& acl)
{
    std::vector<Ace> aces;
    EXPECT_GE(acl.size(), sizeof(ACL));
    if (acl.size() < sizeof(ACL))
        return aces;
    ACL header;
    std::memcpy(&header, acl.data(), sizeof header);
    EXPECT_EQ(header.AclRevision, ACL_REVISION);
    // Entries follow the fixed ACL header, each one starting with an ACE_HEADER that gives its
    // size.
    size_t at = sizeof(ACL);
    for (WORD i = 0; i < header.AceCount; ++i) {
        ACE_HEADER ace;
        // The entry's header and its 4-byte mask must both lie inside the buffer before either is
        // read.
        EXPECT_LE(at + sizeof ace + 4, acl.size());
        if (at + sizeof ace + 4 > acl.size())
            break;
        std::memcpy(&ace, acl.data() + at, sizeof ace);
        EXPECT_LE(at + ace.AceSize, acl.size());
        // An AceSize below 8 could not hold the header and mask, and a size of 0 would never
        // advance the loop, so parsing stops there.
        if (at + ace.AceSize > acl.size() || ace.AceSize < 8)
            break;
        Ace entry{ace.AceType, ace.AceFlags, 0, {}};
        // The mask sits right after the 4-byte ACE_HEADER, and the SID runs from offset 8 to the
        // end of the entry.
        std::memcpy(&entry.mask, acl.data() + at + 4, 4);
        entry.sid.assign(acl.data() + at + 8, acl.data() + at + ace.AceSize);
        aces.push_back(entry);
        at += ace.AceSize;
    }
    return aces;
}

// A SID's bytes: revision 1, the count, the authority, the sub-authorities.
std::vector<BYTE> SidBytes(BYTE authority, std::vector<DWORD> subs)
{
    // The six authority bytes are big-endian and only the last one is set; each sub-authority
    // follows as four little-endian bytes. For example, SidBytes(5, {32, 544}) gives
    // 1,2,0,0,0,0,0,5, then 32,0,0,0, then 32,2,0,0, since 544 is 2 × 256 + 32.
    std::vector<BYTE> sid = {1, static_cast<BYTE>(subs.size()), 0, 0, 0, 0, 0, authority};
    for (DWORD s : subs) {
        for (int i = 0; i < 4; ++i)
            sid.push_back(static_cast<BYTE>(s >> (8 * i)));
    }
    return sid;
}

// The DACL must have exactly these three allow entries, in this order, each inherited by subkeys
// and values.
TEST_F(SettingsSecurity, EveryoneMayReadSetValuesAndCreateSubkeysOnly)
{
    LSharedSettingsSetSecurityAllAccess();
    std::vector<BYTE> acl;
    ASSERT_TRUE(winplat::test::ReadRecordedKeyDacl(HKEY_LOCAL_MACHINE, kProduct, &acl));
    std::vector<Ace> aces = ParseAcl(acl);
    const struct {
        const char* who;
        std::vector<BYTE> sid;
        ACCESS_MASK mask;
    } expected[] = {
        {"Everyone", SidBytes(1, {0}), 0x0002001F},  // KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY
        {"Administrators", SidBytes(5, {32, 544}), 0x000F003F},  // KEY_ALL_ACCESS
        {"SYSTEM", SidBytes(5, {18}), 0x000F003F},
    };
    ASSERT_EQ(aces.size(), 3u);
    for (size_t i = 0; i < aces.size(); ++i) {
        SCOPED_TRACE(expected[i].who);
        EXPECT_EQ(aces[i].type, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(aces[i].flags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        EXPECT_EQ(aces[i].sid, expected[i].sid);
        EXPECT_EQ(aces[i].mask, expected[i].mask);
    }
    // None of these rights may be in Everyone's mask, since any of them would let every user
    // rewrite or delete the key or change who may use it.
    const ACCESS_MASK takeover = GENERIC_ALL | GENERIC_WRITE | WRITE_DAC | WRITE_OWNER | DELETE;
    EXPECT_EQ(aces[0].mask & takeover, 0u);
    // The exported constant must equal exactly this combination of key rights.
    EXPECT_EQ(kLSharedSettingsEveryoneAccess, static_cast<ACCESS_MASK>(KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
}

TEST_F(SettingsSecurity, AStandardUserCannotChangeTheSecurity)
{
    // While the machine hive is read-only, setting the security records no DACL and does not even
    // create the product key.
    winplat::test::SetMachineHiveReadOnly(true);
    LSharedSettingsSetSecurityAllAccess();
    winplat::test::SetMachineHiveReadOnly(false);
    std::vector<BYTE> acl;
    EXPECT_FALSE(winplat::test::ReadRecordedKeyDacl(HKEY_LOCAL_MACHINE, kProduct, &acl));
    EXPECT_FALSE(regtest::KeyExists(HKEY_LOCAL_MACHINE, kProduct));
}

TEST_F(SettingsSecurity, TokenPrivilegesSwitchOnAndOff)
{
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    // Shutdown starts off in the test token. Enabling it and then disabling it by a lower-case
    // name shows that the name is matched without regard to case.
    LSetTokenPrivilege(SE_SHUTDOWN_NAME, true);
    EXPECT_TRUE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    LSetTokenPrivilege(u"seshutdownprivilege", false);
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    // A privilege the token lacks, or no privilege of that name: nothing changes.
    LSetTokenPrivilege(SE_DEBUG_NAME, true);
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_DEBUG_NAME));
    LSetTokenPrivilege(u"SeNoSuchPrivilege", true);
    // An unknown privilege name changes nothing, and the calls leave no kernel handle open.
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), 0u);
}

}  // namespace
