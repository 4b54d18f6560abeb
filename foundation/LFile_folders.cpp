// LFile: the user's and the machine's standard folders and the product's
// data folders (LFile.h).
#include "foundation/LCheckedAlloc.h"
#include "foundation/LFile.h"
#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LTrace.h"
#include "winplat/com.h"
#include "winplat/loader.h"
#include "winplat/local_memory.h"
#include "winplat/security.h"
#include "winplat/shell_folders.h"
#include "winplat/system_services.h"

namespace {

const WCHAR kMakerFolder[] = u"Wendrak Software";
const WCHAR kProductFolder[] = u"ZizudeDEZ";

// Asks the shell for the folder's current path. The buffer must hold MAX_PATH characters and is
// left empty when the shell fails.
void GetShellFolder(int csidl, WCHAR* buffer)
{
    buffer[0] = 0;
    // A failed call may have written into the buffer, so it is emptied again.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        buffer[0] = 0;
}

// Videos, music and pictures fall back to the documents folder when the shell gives none. That
// folder may itself be empty.
void GetMediaFolder(int csidl, WCHAR* buffer)
{
    GetShellFolder(csidl, buffer);
    if (buffer[0] == 0)
        LFile::GetDocumentsFolder(buffer);
}

// base joined with name into buffer; "" when base is empty or the join does
// not fit (never a cut path).
bool JoinBelow(WCHAR* buffer, const WCHAR* base, const WCHAR* name)
{
    // An empty base gives an empty result rather than a bare name.
    if (base[0] == 0 || !LJoinPath(buffer, base, name)) {
        buffer[0] = 0;
        return false;
    }
    return true;
}

// base\\name, made when missing; opened to everyone when made here and
// shared is asked for.
bool MakeDataFolder(WCHAR* buffer, const WCHAR* base, const WCHAR* name, bool shared)
{
    if (!JoinBelow(buffer, base, name))
        return false;
    if (shared) {
        // Exists is tested first, so a shared folder that is already there keeps its permissions.
        // True means only that the path fit.
        if (!LFile::Exists(buffer)) {
            LFile::CreateFolder(buffer);
            LFile::SetFolderSecurityAllAccess(buffer);
        }
    } else {
        LFile::CreateFolder(buffer);
    }
    return true;
}

void GetProductFolder(int csidl, bool shared, WCHAR* buffer)
{
    WCHAR base[kLNameSize], maker[kLNameSize];
    GetShellFolder(csidl, base);
    // Two levels, maker then product, each made when missing. If either join fails the buffer is
    // empty, though a maker folder already made stays.
    if (!MakeDataFolder(maker, base, kMakerFolder, shared) || !MakeDataFolder(buffer, maker, kProductFolder, shared))
        buffer[0] = 0;
}

}  // namespace

LProgramArguments& LProgramArguments::Get()
{
    // Built on the first call and shared by every later call, so values set through it are what
    // GetProgramFolder reads.
    static LProgramArguments arguments;
    return arguments;
}

void LFile::GetDocumentsFolder(WCHAR* buffer) { GetShellFolder(CSIDL_PERSONAL, buffer); }
void LFile::GetVideosFolder(WCHAR* buffer) { GetMediaFolder(CSIDL_MYVIDEO, buffer); }
void LFile::GetMusicFolder(WCHAR* buffer) { GetMediaFolder(CSIDL_MYMUSIC, buffer); }
void LFile::GetPicturesFolder(WCHAR* buffer) { GetMediaFolder(CSIDL_MYPICTURES, buffer); }
void LFile::GetAppDataFolder(WCHAR* buffer) { GetShellFolder(CSIDL_APPDATA, buffer); }
void LFile::GetCommonAppDataFolder(WCHAR* buffer) { GetShellFolder(CSIDL_COMMON_APPDATA, buffer); }
void LFile::GetCommonDocumentsFolder(WCHAR* buffer) { GetShellFolder(CSIDL_COMMON_DOCUMENTS, buffer); }
void LFile::GetProgramsFolder(WCHAR* buffer) { GetShellFolder(CSIDL_PROGRAMS, buffer); }
void LFile::GetCommonProgramsFolder(WCHAR* buffer) { GetShellFolder(CSIDL_COMMON_PROGRAMS, buffer); }

void LFile::GetDownloadsFolder(WCHAR* buffer)
{
    buffer[0] = 0;
    typedef HRESULT (*KnownFolderPath)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    // The module stays loaded, as the shell always is.
    HMODULE shell = LoadLibraryA("shell32.dll");
    if (!shell)
        return;
    // Looked up at run time rather than linked. The cast goes through a plain function-pointer
    // type to convert the FARPROC.
    KnownFolderPath known = reinterpret_cast<KnownFolderPath>(
        reinterpret_cast<void (*)()>(GetProcAddress(shell, "SHGetKnownFolderPath")));
    if (!known)
        return;
    PWSTR path = nullptr;
    // Only a successful, non-null result is copied; otherwise the buffer stays empty.
    if (SUCCEEDED(known(FOLDERID_Downloads, 0, nullptr, &path)) && path)
        LStrCpyNW(buffer, path, kLNameSize);
    // The shell's string is freed on every path past the call; freeing nullptr does nothing.
    CoTaskMemFree(path);
}

void LFile::GetTempFolder(WCHAR* buffer)
{
    // GetTempPathW returns the length without the terminator, or the size it needs when the buffer
    // is too small. So a length of kLNameSize or more means the path did not fit.
    DWORD length = GetTempPathW(static_cast<DWORD>(kLNameSize), buffer);
    if (length == 0 || length >= kLNameSize) {
        LTrace("LFile::GetTempFolder ");
        buffer[0] = 0;  // a failed call may have written into it
    }
}

void LFile::GetUserDataFolder(WCHAR* buffer) { GetProductFolder(CSIDL_APPDATA, false, buffer); }
void LFile::GetSharedDataFolder(WCHAR* buffer) { GetProductFolder(CSIDL_COMMON_APPDATA, true, buffer); }
void LFile::GetSharedDataFolderForAll(WCHAR* buffer) { GetSharedDataFolder(buffer); }

void LFile::GetUserDataSubfolder(const WCHAR* name, WCHAR* buffer)
{
    WCHAR base[kLNameSize];
    GetUserDataFolder(base);
    // The user folder is private, so the subfolder gets default security. If the user folder is
    // unknown, nothing is made.
    if (JoinBelow(buffer, base, name))
        CreateFolder(buffer);
}

void LFile::GetSharedDataSubfolder(const WCHAR* name, WCHAR* buffer)
{
    WCHAR base[kLNameSize];
    GetSharedDataFolder(base);
    // Made shared like its parent, and opened to everyone only when this call creates it.
    MakeDataFolder(buffer, base, name, true);
}

void LFile::GetProgramFolder(WCHAR* buffer)
{
    buffer[0] = 0;
    const LProgramArguments& arguments = LProgramArguments::Get();
    // The folder of the first program argument. It is empty when there are no arguments or the
    // first is null.
    if (arguments.count > 0 && arguments.values && arguments.values[0])
        LGetFolderPart(buffer, arguments.values[0]);
}

void LFile::GetHelpFolder(WCHAR* buffer)
{
    WCHAR program[kLNameSize];
    GetProgramFolder(program);
    // Created when missing; when the program folder is unknown the buffer stays empty.
    if (JoinBelow(buffer, program, u"Help"))
        CreateFolder(buffer);
}

void LFile::SetFolderSecurityAllAccess(const WCHAR* path)
{
    // Builds a descriptor whose DACL holds one ACE granting GENERIC_ALL to the world SID,
    // inherited by files and subfolders, and sets it as the folder's DACL.
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    DWORD sidSize = GetSidLengthRequired(1);
    PSID everyone = LocalAlloc(LPTR, sidSize);
    if (!everyone)
        return;
    // A fixed buffer that holds the ACL header and one ACE for a SID with one subauthority.
    BYTE aclBytes[1024];
    SECURITY_DESCRIPTOR descriptor;
    PACL acl = reinterpret_cast<PACL>(aclBytes);
    if (InitializeSid(everyone, &world, 1)) {
        *GetSidSubAuthority(everyone, 0) = SECURITY_WORLD_RID;
        if (InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
            InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL,
                                  everyone)) {
            // TRUE marks the DACL as present; FALSE marks it as not defaulted.
            if (!SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
                LTrace("LFile::SetFolderSecurityAllAccess SetSecurityDescriptorDacl FAILED! ");
            else
                SetFileSecurityW(path, DACL_SECURITY_INFORMATION, &descriptor);
        }
    }
    // Freed on every path once the allocation succeeded.
    LocalFree(everyone);
}
