/*
 * Builds a DACL in a local buffer, with one inheritable allow entry each for Everyone, the
 * Administrators group and the local system account. It wraps the DACL in an absolute security
 * descriptor and applies it to the product key under HKEY_LOCAL_MACHINE. The SIDs come from Sid
 * holders that free them when the function returns. Each step is checked in order, and the first
 * failure returns before the key's security is touched.
 */
#include "foundation/LSharedSettingsSecurity.h"

#include "foundation/LRegKey.h"
#include "foundation/LSettingsKeys.h"
#include "foundation/LTrace.h"
#include "winplat/security.h"

namespace {

// A SID freed when the holder goes.
class Sid
{
public:
    Sid(SID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD first, DWORD second = 0)
    {
        // On failure sid_ is reset to null, which AddInheritedAce then treats as a failed entry.
        if (!AllocateAndInitializeSid(&authority, count, first, second, 0, 0, 0, 0, 0, 0, &sid_))
            sid_ = nullptr;
    }
    ~Sid()
    {
        if (sid_)
            FreeSid(sid_);
    }
    // Not copyable: two holders would free the same SID.
    Sid(const Sid&) = delete;
    Sid& operator=(const Sid&) = delete;

    PSID Get() const { return sid_; }

private:
    PSID sid_ = nullptr;
};

constexpr DWORD kLocalSystemRid = 18;  // S-1-5-18
constexpr DWORD kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
constexpr DWORD kAclSize = 1024;

bool AddInheritedAce(PACL acl, ACCESS_MASK mask, const Sid& sid)
{
    return sid.Get() && AddAccessAllowedAceEx(acl, ACL_REVISION, kInherited, mask, sid.Get());
}

}  // namespace

void LSharedSettingsSetSecurityAllAccess()
{
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION))
        return;
    // InitializeAcl needs a DWORD-aligned buffer; 1024 bytes leave room for the three entries.
    alignas(DWORD) BYTE aclBytes[kAclSize];
    PACL acl = reinterpret_cast<PACL>(aclBytes);
    if (!InitializeAcl(acl, kAclSize, ACL_REVISION))
        return;
    Sid everyone(SECURITY_WORLD_SID_AUTHORITY, 1, SECURITY_WORLD_RID);
    Sid administrators(SECURITY_NT_AUTHORITY, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
    Sid system(SECURITY_NT_AUTHORITY, 1, kLocalSystemRid);
    if (!AddInheritedAce(acl, kLSharedSettingsEveryoneAccess, everyone) ||
        !AddInheritedAce(acl, KEY_ALL_ACCESS, administrators) || !AddInheritedAce(acl, KEY_ALL_ACCESS, system))
        return;
    if (!SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE)) {
        LTrace("LSharedSettingsSetSecurityAllAccess SetSecurityDescriptorDacl FAILED ");
        return;
    }
    LRegKey key;
    if (key.Create(HKEY_LOCAL_MACHINE, kLProductKey, WRITE_DAC) != ERROR_SUCCESS) {
        LTrace("LSharedSettingsSetSecurityAllAccess RegCreateKeyEx FAILED ");
        return;
    }
    if (RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &descriptor) != ERROR_SUCCESS)
        LTrace("LSharedSettingsSetSecurityAllAccess RegSetKeySecurity FAILED ");
}
