#pragma once
// The shell namespace as far as file-system paths reach it: item lists
// parsed from a path, the parent folder of an item, and an item's
// description, which tells the Recycle Bin from other folders. The Recycle
// Bin is the user's folder inside a drive root's hidden "$Recycle.Bin" (or
// "RECYCLER") folder; winplat::test::MakeRecycleBin makes one.
#include "winplat/com.h"
#include "winplat/guid.h"
#include "winplat/types.h"

// One item: cb bytes with cb itself; a list ends with a cb of 0.
struct SHITEMID {
    USHORT cb;
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCUITEMID_CHILD;
typedef ULONG SFGAOF;

// {645FF040-5081-101B-9F08-00AA002F954E}
constexpr CLSID CLSID_RecycleBin = {0x645FF040, 0x5081, 0x101B, {0x9F, 0x08, 0x00, 0xAA, 0x00, 0x2F, 0x95, 0x4E}};
// {000214E6-0000-0000-C000-000000000046}
constexpr IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#define SHGDFIL_FINDDATA 1
#define SHGDFIL_NETRESOURCE 2
#define SHGDFIL_DESCRIPTIONID 3

#define SHDID_ROOT_REGITEM 1
#define SHDID_FS_FILE 2
#define SHDID_FS_DIRECTORY 3

struct SHDESCRIPTIONID {
    DWORD dwDescriptionId;
    CLSID clsid;
};
static_assert(sizeof(SHDESCRIPTIONID) == 20, "SHDESCRIPTIONID layout");

// A folder of the namespace; only what callers of the item lists need.
struct IShellFolder : public IUnknown {
    // The folder's own path into size characters.
    virtual HRESULT STDMETHODCALLTYPE GetFolderPath(LPWSTR path, int size) = 0;
};

// The item list of an existing file or folder (CoTaskMemAlloc'd, freed by
// the caller with CoTaskMemFree); HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
// for a missing one. bind_context and the attributes are ignored
// (*attributes_out, when given, is 0).
HRESULT SHParseDisplayName(LPCWSTR name, void* bind_context, PIDLIST_ABSOLUTE* list, SFGAOF attributes_in,
                           SFGAOF* attributes_out);
// The parent folder of the list's last item (a referenced IShellFolder) and
// that item within the list; a list of one item has the desktop as parent.
HRESULT SHBindToParent(PCIDLIST_ABSOLUTE list, REFIID riid, void** folder, PCUITEMID_CHILD* last);
// SHGDFIL_DESCRIPTIONID only (E_INVALIDARG for others or fewer than 20
// bytes): the Recycle Bin answers SHDID_ROOT_REGITEM with CLSID_RecycleBin,
// other folders SHDID_FS_DIRECTORY and files SHDID_FS_FILE with a null CLSID.
HRESULT SHGetDataFromIDListW(IShellFolder* folder, PCUITEMID_CHILD item, int format, void* data, int size);

namespace winplat {
namespace test {
// Makes root's hidden, system "$Recycle.Bin" and in it the user's folder
// (also hidden and system); false when they cannot be made.
bool MakeRecycleBin(const WCHAR* root);
// Shell folders alive now (for leak checks).
int LiveShellFolders();
}  // namespace test
}  // namespace winplat
