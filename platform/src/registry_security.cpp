// Key security: the DACL a caller applies is recorded with the key, so that
// tests can read back what was asked; access is never checked against it.
#include "registry_handles.h"
#include "winplat/errors.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

using winplat::reg::KeyHandle;
using winplat::reg::KeyId;
using winplat::reg::Store;

// The descriptor is checked before the handle is resolved, so a null or invalid descriptor fails
// with its own error even when the key is bad. Owner, group and SACL requests are still checked
// for access, but only the DACL is ever stored.
LSTATUS RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor)
{
    if (!descriptor)
        return ERROR_INVALID_PARAMETER;
    if (!IsValidSecurityDescriptor(descriptor))
        return ERROR_INVALID_SECURITY_DESCR;
    KeyHandle handle;
    LSTATUS status = winplat::reg::ResolveKey(key, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    // Each requested part adds the right it demands. For example, DACL plus OWNER needs WRITE_DAC
    // | WRITE_OWNER, and an `information` of 0 leaves `needed` at 0.
    ACCESS_MASK needed = 0;
    if (information & DACL_SECURITY_INFORMATION)
        needed |= WRITE_DAC;
    if (information & (OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION))
        needed |= WRITE_OWNER;
    if (information & SACL_SECURITY_INFORMATION)
        needed |= ACCESS_SYSTEM_SECURITY;
    if (!HasAccess(handle, needed))
        return ERROR_ACCESS_DENIED;
    // Without the DACL bit, the call succeeds once access is granted, and nothing is written.
    if (!(information & DACL_SECURITY_INFORMATION))
        return ERROR_SUCCESS;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    if (dacl && !IsValidAcl(dacl))
        return ERROR_INVALID_ACL;
    // A missing or null DACL is recorded as an empty one.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(dacl);
    // An absent DACL, or one present but null, gives size 0. BindBlob stores that as a zero-length
    // blob, not NULL, so GetDacl later reports it as present with no bytes.
    size_t size = present && dacl ? dacl->AclSize : 0;
    return winplat::reg::RunTransaction(true, [&](Store& store) {
        // The key is checked again inside the transaction, because SetDacl's UPDATE on a deleted
        // id changes no row and would still report success.
        DWORD s = winplat::reg::CheckKeyExists(store, handle.key);
        return s != ERROR_SUCCESS ? s : store.SetDacl(handle.key, bytes, size);
    });
}

namespace winplat {
namespace test {

// Resolves the root and path first, then walks the parts inside a read transaction. Answers true
// only when every key exists and a DACL was recorded, so an empty recorded DACL gives true with
// `acl` empty.
bool ReadRecordedKeyDacl(HKEY root, const WCHAR* subkey, std::vector<BYTE>* acl)
{
    reg::KeyHandle handle;
    std::vector<std::u16string> parts;
    if (reg::ResolveKeyPath(root, subkey, &handle, &parts) != ERROR_SUCCESS)
        return false;
    bool present = false;
    DWORD status = reg::RunTransaction(false, [&](reg::Store& store) {
        reg::KeyId key = 0;
        DWORD s = reg::WalkKeyPath(store, handle.key, parts, &key);
        return s != ERROR_SUCCESS ? s : store.GetDacl(key, acl, &present);
    });
    return status == ERROR_SUCCESS && present;
}

}  // namespace test
}  // namespace winplat
