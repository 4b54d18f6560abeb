// LFile: shortcut targets, the Recycle Bin folder and the desktop wallpaper
// (LFile.h).
#include "foundation/LComRef.h"
#include "foundation/LFile.h"
#include "foundation/LFindFiles.h"
#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"
#include "winplat/crt.h"
#include "winplat/shell_link.h"
#include "winplat/shell_namespace.h"
#include "winplat/system_services.h"

// Loads the .lnk file through the shell link's IPersistFile, calls Resolve with no window and no
// flags, and then reads the target path into buffer, which must hold kLNameSize characters.
bool LFile::ResolveShortcut(WCHAR* buffer, const WCHAR* linkPath)
{
    // Cleared first, so every early false return leaves an empty path.
    buffer[0] = 0;
    LComRef<IShellLinkW> link(CLSID_ShellLink, IID_IShellLinkW);
    if (!link.IsSet())
        return false;
    IPersistFile* persist = nullptr;
    if (FAILED(link.Get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))))
        return false;
    LComRef<IPersistFile> file(persist);
    persist->Release();  // the holder keeps its own reference
    if (FAILED(file.Get()->Load(linkPath, STGM_READ)) || FAILED(link.Get()->Resolve(nullptr, 0)))
        return false;
    // SLGP_RAWPATH asks for the path as stored, without expanding environment variables. The reset
    // keeps the rule of an empty path on failure, whatever GetPath left in buffer.
    if (FAILED(link.Get()->GetPath(buffer, static_cast<int>(kLNameSize), nullptr, SLGP_RAWPATH))) {
        buffer[0] = 0;
        return false;
    }
    return true;
}

// Parses path into an item list, binds to its parent folder and asks the parent for the last
// item's description. Only a class ID equal to CLSID_RecycleBin answers true; any failed step
// answers false.
bool LFile::IsRecycleBinFolder(const WCHAR* path)
{
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHParseDisplayName(path, nullptr, &list, 0, nullptr)) || !list)
        return false;
    bool bin = false;
    IShellFolder* parent = nullptr;
    PCUITEMID_CHILD last = nullptr;
    if (SUCCEEDED(SHBindToParent(list, IID_IShellFolder, reinterpret_cast<void**>(&parent), &last)) && parent) {
        SHDESCRIPTIONID description{};
        bin = SUCCEEDED(SHGetDataFromIDListW(parent, last, SHGDFIL_DESCRIPTIONID, &description,
                                             static_cast<int>(sizeof description))) &&
              IsEqualCLSID(description.clsid, CLSID_RecycleBin);
        parent->Release();
    }
    // last points inside list, so list is freed only after the parent query is done.
    CoTaskMemFree(list);
    return bin;
}

// Walks root's hidden, system or temporary entries and tests each one, then its subfolders, for
// the Recycle Bin. The first top-level entry with a hit is copied to buffer, which stays "" when
// none is found.
void LFile::FindRecycleBinFolder(const WCHAR* root, WCHAR* buffer)
{
    buffer[0] = 0;
    for (LFindFiles find(root); find.IsValid(); find.Next()) {
        if (find.IsDotEntry() || !find.IsHiddenSystemOrTemporary())
            continue;
        WCHAR entry[kLNameSize];
        if (!LJoinPath(entry, root, find.GetName()))
            continue;
        bool hit = IsRecycleBinFolder(entry);
        // For a file entry, the search below it cannot start, so only the entry's own test counts.
        // The loop stops at the first hit.
        for (LFindFiles inner(entry); !hit && inner.IsValid(); inner.Next()) {
            WCHAR child[kLNameSize];
            if (inner.IsFolder() && !inner.IsDotEntry() && LJoinPath(child, entry, inner.GetName()))
                hit = IsRecycleBinFolder(child);
        }
        if (hit) {
            LStrCpyNW(buffer, entry, kLNameSize);
            return;
        }
    }
}

bool LFile::SetDesktopWallpaper(const WCHAR* path)
{
    WCHAR extension[kLNameSize];
    // wcscmp is case-sensitive, so only an extension exactly equal to ".bmp" passes. A missing
    // file is refused before the system is asked.
    if (!Exists(path) || crt::wcscmp(LGetFileExtension(extension, path), u".bmp") != 0)
        return false;
    // SPIF_UPDATEINIFILE keeps the change in the user profile, and SPIF_SENDCHANGE tells running
    // programs about it.
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<WCHAR*>(path),
                                 SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
}
