// Security descriptors, SIDs and ACLs, built and checked as Windows lays
// them out.
#include <cstdlib>
#include <cstring>

#include "winplat/errors.h"
#include "winplat/security.h"

namespace {

// The self-relative form: offsets from the start in place of pointers.
struct SelfRelativeDescriptor {
    BYTE Revision;
    BYTE Sbz1;
    SECURITY_DESCRIPTOR_CONTROL Control;
    // Owner, Group, Sacl and Dacl hold byte offsets from the start of the descriptor, with 0
    // meaning none. The fields take 1+1+2+4×4 bytes, and the assert pins the 20-byte size.
    DWORD Owner;
    DWORD Group;
    DWORD Sacl;
    DWORD Dacl;
};
static_assert(sizeof(SelfRelativeDescriptor) == 20, "self-relative security descriptor");

// Sets the thread's last error and yields FALSE, so each failure can return in one statement.
BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

SID* AsSid(PSID sid) { return static_cast<SID*>(sid); }

// Accepts any revision from ACL_REVISION through ACL_REVISION_DS, both included.
bool AclRevisionValid(DWORD revision) { return revision >= ACL_REVISION && revision <= ACL_REVISION_DS; }

// The first byte after the last ACE, or null when the ACEs overrun the ACL.
BYTE* EndOfAces(PACL acl)
{
    BYTE* p = reinterpret_cast<BYTE*>(acl) + sizeof(ACL);
    BYTE* end = reinterpret_cast<BYTE*>(acl) + acl->AclSize;
    // An ACE's header must fit before its AceSize is read, and AceSize must be at least one
    // header, so p always moves forward and stays within AclSize. Example: an AclSize of 36
    // holding one 28-byte ACE ends at 8 + 28 = 36, exactly at the end.
    for (WORD i = 0; i < acl->AceCount; ++i) {
        if (p + sizeof(ACE_HEADER) > end)
            return nullptr;
        WORD size = reinterpret_cast<ACE_HEADER*>(p)->AceSize;
        if (size < sizeof(ACE_HEADER) || p + size > end)
            return nullptr;
        p += size;
    }
    return p;
}

}  // namespace

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision)
{
    if (!descriptor)
        return Fail(ERROR_INVALID_PARAMETER);
    if (revision != SECURITY_DESCRIPTOR_REVISION)
        return Fail(ERROR_UNKNOWN_REVISION);
    // Zeroing the absolute form leaves no owner, group, SACL or DACL, and no control flags set.
    std::memset(descriptor, 0, sizeof(SECURITY_DESCRIPTOR));
    static_cast<SECURITY_DESCRIPTOR*>(descriptor)->Revision = SECURITY_DESCRIPTOR_REVISION;
    return TRUE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL dacl, BOOL defaulted)
{
    SECURITY_DESCRIPTOR* sd = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
    if (!sd)
        return Fail(ERROR_INVALID_PARAMETER);
    if (sd->Revision != SECURITY_DESCRIPTOR_REVISION)
        return Fail(ERROR_UNKNOWN_REVISION);
    // Only the absolute form holds a DACL pointer, so a self-relative descriptor is refused.
    if (sd->Control & SE_SELF_RELATIVE)
        return Fail(ERROR_INVALID_SECURITY_DESCR);
    // Both flags and the pointer are cleared first. A present of FALSE then leaves no DACL, and
    // defaulted is kept only when a DACL is present.
    sd->Control &= ~(SE_DACL_PRESENT | SE_DACL_DEFAULTED);
    sd->Dacl = nullptr;
    if (present) {
        sd->Control |= SE_DACL_PRESENT;
        sd->Dacl = dacl;
        if (defaulted)
            sd->Control |= SE_DACL_DEFAULTED;
    }
    return TRUE;
}

BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present, PACL* dacl, LPBOOL defaulted)
{
    if (!IsValidSecurityDescriptor(descriptor) || !present || !dacl || !defaulted)
        return Fail(ERROR_INVALID_PARAMETER);
    // Revision and Control sit at the same offsets in both forms, so reading them through the
    // absolute layout also works for self-relative descriptors.
    const SECURITY_DESCRIPTOR* sd = static_cast<const SECURITY_DESCRIPTOR*>(descriptor);
    *present = (sd->Control & SE_DACL_PRESENT) ? TRUE : FALSE;
    *defaulted = (sd->Control & SE_DACL_DEFAULTED) ? TRUE : FALSE;
    *dacl = nullptr;
    if (!*present)
        return TRUE;
    // A self-relative descriptor stores an offset instead of a pointer, and offset 0 with the
    // present flag means a present but null DACL.
    if (sd->Control & SE_SELF_RELATIVE) {
        DWORD offset = static_cast<const SelfRelativeDescriptor*>(descriptor)->Dacl;
        *dacl = offset ? reinterpret_cast<PACL>(static_cast<BYTE*>(descriptor) + offset) : nullptr;
    } else {
        *dacl = sd->Dacl;
    }
    return TRUE;
}

BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor)
{
    // Only the revision byte is checked.
    return descriptor && static_cast<const SECURITY_DESCRIPTOR*>(descriptor)->Revision == SECURITY_DESCRIPTOR_REVISION;
}

DWORD GetSidLengthRequired(UCHAR sub_authority_count)
{
    // The head takes 8 bytes (revision, count and a 6-byte authority), plus 4 bytes for each
    // sub-authority. Example: 2 sub-authorities need 16 bytes.
    return static_cast<DWORD>(8 + 4 * static_cast<DWORD>(sub_authority_count));
}

BOOL InitializeSid(PSID sid, PSID_IDENTIFIER_AUTHORITY authority, BYTE sub_authority_count)
{
    if (!sid || !authority || sub_authority_count > SID_MAX_SUB_AUTHORITIES)
        return Fail(ERROR_INVALID_PARAMETER);
    SID* s = AsSid(sid);
    // Only the head is written; the sub-authority values are left for the caller to set through
    // GetSidSubAuthority.
    s->Revision = SID_REVISION;
    s->SubAuthorityCount = sub_authority_count;
    s->IdentifierAuthority = *authority;
    return TRUE;
}

PDWORD GetSidSubAuthority(PSID sid, DWORD index)
{
    // The sub-authorities follow the 8-byte head; indexing past the first
    // goes beyond the declared one-element array.
    return reinterpret_cast<PDWORD>(static_cast<BYTE*>(sid) + 8 + 4 * index);
}

PUCHAR GetSidSubAuthorityCount(PSID sid) { return &AsSid(sid)->SubAuthorityCount; }

DWORD GetLengthSid(PSID sid) { return GetSidLengthRequired(AsSid(sid)->SubAuthorityCount); }

BOOL IsValidSid(PSID sid)
{
    return sid && AsSid(sid)->Revision == SID_REVISION &&
           AsSid(sid)->SubAuthorityCount <= SID_MAX_SUB_AUTHORITIES;
}

BOOL EqualSid(PSID a, PSID b)
{
    if (!IsValidSid(a) || !IsValidSid(b))
        return Fail(ERROR_INVALID_SID);
    // Clearing the last error lets a caller tell a FALSE for unequal SIDs apart from a FALSE for
    // invalid ones.
    SetLastError(ERROR_SUCCESS);
    // Lengths are compared first, so memcmp never reads past the end of the shorter SID.
    return GetLengthSid(a) == GetLengthSid(b) && std::memcmp(a, b, GetLengthSid(a)) == 0;
}

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7,
                              PSID* sid)
{
    // Only eight sub-authority values can be passed, so a larger count would have nothing to fill.
    if (!sid || !authority || count > 8)
        return Fail(ERROR_INVALID_PARAMETER);
    *sid = nullptr;
    // calloc zeroes the block, and the SID is released with FreeSid, which calls std::free.
    PSID made = std::calloc(1, GetSidLengthRequired(count));
    if (!made)
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    InitializeSid(made, authority, count);
    const DWORD subs[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    for (BYTE i = 0; i < count; ++i)
        *GetSidSubAuthority(made, i) = subs[i];
    *sid = made;
    return TRUE;
}

PVOID FreeSid(PSID sid)
{
    // The result is always null.
    std::free(sid);
    return nullptr;
}

BOOL InitializeAcl(PACL acl, DWORD size, DWORD revision)
{
    if (!acl)
        return Fail(ERROR_INVALID_PARAMETER);
    // Checks run in this order: null, too small for the ACL header, then a bad revision or a size
    // too large for the WORD AclSize.
    if (size < sizeof(ACL))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (!AclRevisionValid(revision) || size > 0xFFFF)
        return Fail(ERROR_INVALID_PARAMETER);
    acl->AclRevision = static_cast<BYTE>(revision);
    acl->Sbz1 = 0;
    // Example: a size of 30 gives an AclSize of 28.
    acl->AclSize = static_cast<WORD>(size & ~3u);  // ACL sizes are DWORD multiples
    acl->AceCount = 0;
    acl->Sbz2 = 0;
    return TRUE;
}

BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD flags, DWORD mask, PSID sid)
{
    if (!IsValidAcl(acl))
        return Fail(ERROR_INVALID_ACL);
    if (!IsValidSid(sid))
        return Fail(ERROR_INVALID_SID);
    if (!AclRevisionValid(revision))
        return Fail(ERROR_REVISION_MISMATCH);
    // IsValidAcl above has already walked the ACEs, so end is not null here.
    BYTE* end = EndOfAces(acl);
    DWORD sid_length = GetLengthSid(sid);
    // A 4-byte header and a 4-byte mask, followed by the SID copied over SidStart. Example: a SID
    // with 2 sub-authorities (16 bytes) makes a 24-byte ACE.
    DWORD ace_size = static_cast<DWORD>(sizeof(ACE_HEADER) + sizeof(ACCESS_MASK)) + sid_length;
    if (end + ace_size > reinterpret_cast<BYTE*>(acl) + acl->AclSize)
        return Fail(ERROR_ALLOTTED_SPACE_EXCEEDED);
    ACCESS_ALLOWED_ACE* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(end);
    ace->Header.AceType = ACCESS_ALLOWED_ACE_TYPE;
    ace->Header.AceFlags = static_cast<BYTE>(flags);
    ace->Header.AceSize = static_cast<WORD>(ace_size);
    ace->Mask = mask;
    std::memcpy(&ace->SidStart, sid, sid_length);
    acl->AceCount++;
    // The ACL's revision is raised to the highest revision of any ACE added to it and is never
    // lowered.
    if (revision > acl->AclRevision)
        acl->AclRevision = static_cast<BYTE>(revision);
    return TRUE;
}

BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid)
{
    return AddAccessAllowedAceEx(acl, revision, 0, mask, sid);
}

BOOL GetAce(PACL acl, DWORD index, LPVOID* ace)
{
    if (!IsValidAcl(acl) || !ace || index >= acl->AceCount)
        return Fail(ERROR_INVALID_PARAMETER);
    BYTE* p = reinterpret_cast<BYTE*>(acl) + sizeof(ACL);
    // Each step relies on AceSize, which IsValidAcl has already kept within AclSize.
    for (DWORD i = 0; i < index; ++i)
        p += reinterpret_cast<ACE_HEADER*>(p)->AceSize;
    *ace = p;
    return TRUE;
}

BOOL IsValidAcl(PACL acl)
{
    // The short-circuit order means EndOfAces runs only once AclSize is known to be at least the
    // size of the header.
    return acl && AclRevisionValid(acl->AclRevision) && acl->AclSize >= sizeof(ACL) && EndOfAces(acl);
}
