// Security records: the DACL a key is given is recorded exactly as built,
// and token privilege changes are recorded.
#include <gtest/gtest.h>

#include "registry_support.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Builds the "everyone may do everything, inherited" DACL and applies it to
// HKLM\Software\Wendrak Software\ZizudeDEZ through a handle of `access`.
LSTATUS GiveEveryoneFullAccess(REGSAM access)
{
    SECURITY_DESCRIPTOR descriptor;
    EXPECT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    // Aligned because the buffer is used as an ACL; the ACL's recorded size is the whole 1024
    // bytes, not just the part the ACE uses.
    alignas(DWORD) BYTE acl_bytes[1024];
    PACL acl = reinterpret_cast<PACL>(acl_bytes);
    EXPECT_TRUE(InitializeAcl(acl, sizeof acl_bytes, ACL_REVISION));
    std::vector<BYTE> sid_bytes(GetSidLengthRequired(1));
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    EXPECT_TRUE(InitializeSid(sid_bytes.data(), &world, 1));
    *GetSidSubAuthority(sid_bytes.data(), 0) = SECURITY_WORLD_RID;
    EXPECT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid_bytes.data()));
    LPVOID ace = nullptr;
    EXPECT_TRUE(GetAce(acl, 0, &ace));
    // AddAccessAllowedAce takes no inheritance flags, so they are set on the added ACE afterwards
    // through GetAce.
    static_cast<ACE_HEADER*>(ace)->AceFlags = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    EXPECT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ", 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    // A failed create is returned as is; otherwise the result is the status of RegSetKeySecurity,
    // which checks the handle's rights.
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
    RegCloseKey(key);
    return status;
}

TEST(KeySecurity, RecordsTheDaclItWasGiven)
{
    ASSERT_EQ(GiveEveryoneFullAccess(WRITE_DAC), ERROR_SUCCESS);
    std::vector<BYTE> recorded;
    // The path is given in lowercase, so recorded keys are found regardless of case.
    ASSERT_TRUE(winplat::test::ReadRecordedKeyDacl(HKEY_LOCAL_MACHINE, u"software\\wendrak software\\zizudedez",
                                                   &recorded));
    // ACL header: revision 2, size 1024, one ACE; then the ACE: allowed,
    // inherited by objects and containers, 20 bytes, GENERIC_ALL, S-1-1-0.
    ASSERT_EQ(recorded.size(), 1024u);
    const std::vector<BYTE> expected = {2, 0, 0x00, 0x04, 1, 0, 0, 0,   //
                                        0, 3, 20, 0, 0, 0, 0, 0x10,     //
                                        1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(recorded.begin(), recorded.begin() + expected.size()), expected);
    // The parent key was never given a DACL, so nothing is recorded for it.
    EXPECT_FALSE(winplat::test::ReadRecordedKeyDacl(HKEY_LOCAL_MACHINE, u"Software", &recorded));
}

TEST(KeySecurity, NeedsWriteDacOnTheHandle)
{
    // Opening with KEY_SET_VALUE succeeds, but setting the DACL without WRITE_DAC is refused.
    EXPECT_EQ(GiveEveryoneFullAccess(KEY_SET_VALUE), ERROR_ACCESS_DENIED);
    winplat::test::SetMachineHiveReadOnly(true);
    // With the machine hive read-only, even a WRITE_DAC handle is refused; the setting stays until
    // it is turned off.
    EXPECT_EQ(GiveEveryoneFullAccess(WRITE_DAC), ERROR_ACCESS_DENIED);
    winplat::test::SetMachineHiveReadOnly(false);
}

TEST(SecurityRecords, AclRefusesAnAceItHasNoRoomFor)
{
    alignas(DWORD) BYTE acl_bytes[sizeof(ACL) + 12];
    PACL acl = reinterpret_cast<PACL>(acl_bytes);
    ASSERT_TRUE(InitializeAcl(acl, sizeof acl_bytes, ACL_REVISION));
    PSID sid = nullptr;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                         0, 0, &sid));
    // Two subauthorities make the SID 16 bytes, so the ACE needs 24 bytes while the ACL has only
    // 12 to spare.
    EXPECT_EQ(GetLengthSid(sid), 16u);
    EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_READ, sid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALLOTTED_SPACE_EXCEEDED));
    // The refused ACE leaves the ACL unchanged.
    EXPECT_EQ(acl->AceCount, 0);
    FreeSid(sid);
    // A size smaller than the ACL header itself is refused.
    EXPECT_FALSE(InitializeAcl(acl, sizeof(ACL) - 1, ACL_REVISION));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
