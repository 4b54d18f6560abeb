// Item lists over file-system paths and the Recycle Bin's description.
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/shell_namespace.h"

namespace winplat {
namespace {

// Counts ShellFolder objects alive, rising in the constructor and falling in the destructor;
// LiveShellFolders reads it.
std::atomic<int> g_live_folders{0};

// The user's folder name inside the bin, as Windows names it by the SID.
const char16_t kUserFolder[] = u"S-1-5-21-1000";

// Matches the two bin folder names regardless of ASCII case, so "$recycle.bin" matches too; other
// characters are compared as they are.
bool IsBinName(const std::u16string& name)
{
    std::u16string upper = name;
    for (WCHAR& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<WCHAR>(c - 'a' + 'A');
    return upper == u"$RECYCLE.BIN" || upper == u"RECYCLER";
}

// Components of a full path: "C:\" first, then each name.
std::vector<std::u16string> Components(const std::u16string& full)
{
    std::vector<std::u16string> parts;
    // A path shorter than three characters yields no parts; doubled separators give no empty
    // names, so "C:\Users\\a" becomes "C:\", "Users", "a".
    if (full.size() < 3)
        return parts;
    parts.push_back(full.substr(0, 3));
    size_t at = 3;
    while (at < full.size()) {
        size_t next = full.find(u'\\', at);
        if (next == std::u16string::npos)
            next = full.size();
        if (next > at)
            parts.push_back(full.substr(at, next - at));
        at = next + 1;
    }
    return parts;
}

// Skips the separator when folder already ends in one, so Join("C:\", "Users") is "C:\Users"; an
// empty folder yields the name alone.
std::u16string Join(const std::u16string& folder, const std::u16string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == u'\\' ? folder + name : folder + u'\\' + name;
}

// The name an item holds (UTF-16 after cb), bounded by cb.
std::u16string ItemName(const SHITEMID& item)
{
    // cb counts its own two bytes, so cb 12 holds 5 units; an odd leftover byte is dropped and a
    // cb below 2 gives an empty name.
    size_t units = item.cb >= 2 ? (item.cb - 2) / 2 : 0;
    std::u16string name(units, u'\0');
    std::memcpy(&name[0], item.abID, units * 2);
    return name;
}

// Steps over an item by its cb; a list ends at an item whose cb is 0.
const SHITEMID* NextItem(const SHITEMID* item)
{
    return reinterpret_cast<const SHITEMID*>(reinterpret_cast<const BYTE*>(item) + item->cb);
}

// Holds only the parent folder's path, which SHGetDataFromIDListW reads back by casting the
// IShellFolder it receives.
class ShellFolder final : public IShellFolder
{
public:
    explicit ShellFolder(std::u16string path) : path_(std::move(path)) { ++g_live_folders; }
    ~ShellFolder() { --g_live_folders; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IShellFolder)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    // Refuses a buffer too small for the path and its NUL instead of truncating.
    HRESULT STDMETHODCALLTYPE GetFolderPath(LPWSTR path, int size) override
    {
        if (!path || size <= 0 || path_.size() >= static_cast<size_t>(size))
            return E_INVALIDARG;
        path_.copy(path, path_.size());
        path[path_.size()] = 0;
        return S_OK;
    }
    const std::u16string& Path() const { return path_; }

private:
    std::atomic<ULONG> refs_{1};
    std::u16string path_;
};

}  // namespace
}  // namespace winplat

// Builds one item per path component, each holding its UTF-16 name, in memory from CoTaskMemAlloc;
// for "C:\Users" the items have cb 8 and 12, and with the terminator the list takes 2 + 8 + 12 =
// 22 bytes. The path must already exist.
HRESULT SHParseDisplayName(LPCWSTR name, void*, PIDLIST_ABSOLUTE* list, SFGAOF, SFGAOF* attributes_out)
{
    if (!list)
        return E_INVALIDARG;
    *list = nullptr;
    if (attributes_out)
        *attributes_out = 0;
    std::u16string full;
    if (!name || winplat::NormalizeWindowsPath(name, &full) != ERROR_SUCCESS)
        return E_INVALIDARG;
    if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::vector<std::u16string> parts = winplat::Components(full);
    if (parts.empty())
        return E_INVALIDARG;
    size_t size = 2;
    for (const std::u16string& part : parts)
        size += 2 + part.size() * 2;
    BYTE* bytes = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!bytes)
        return E_OUTOFMEMORY;
    size_t at = 0;
    for (const std::u16string& part : parts) {
        USHORT cb = static_cast<USHORT>(2 + part.size() * 2);
        std::memcpy(bytes + at, &cb, 2);
        std::memcpy(bytes + at + 2, part.data(), part.size() * 2);
        at += cb;
    }
    // The terminating item has cb 0, which the walks in SHBindToParent stop on.
    bytes[at] = bytes[at + 1] = 0;
    *list = reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
    return S_OK;
}

// Joins the names of every item but the last into the parent path; *last points into the caller's
// list, not at a copy, so it is valid only as long as list is.
HRESULT SHBindToParent(PCIDLIST_ABSOLUTE list, REFIID riid, void** folder, PCUITEMID_CHILD* last)
{
    if (!folder)
        return E_POINTER;
    *folder = nullptr;
    if (!list || list->mkid.cb == 0)
        return E_INVALIDARG;
    std::u16string parent;
    const SHITEMID* item = &list->mkid;
    const SHITEMID* final_item = item;
    for (const SHITEMID* next = winplat::NextItem(item); next->cb != 0; next = winplat::NextItem(next)) {
        parent = winplat::Join(parent, winplat::ItemName(*final_item));
        final_item = next;
    }
    // A list of a single item yields an empty parent path.
    winplat::ShellFolder* shell_folder = new (std::nothrow) winplat::ShellFolder(parent);
    if (!shell_folder)
        return E_OUTOFMEMORY;
    // QueryInterface adds the caller's reference and Release drops the one from new, deleting the
    // folder when riid is refused.
    HRESULT hr = shell_folder->QueryInterface(riid, folder);
    shell_folder->Release();
    if (SUCCEEDED(hr) && last)
        *last = reinterpret_cast<PCUITEMID_CHILD>(final_item);
    return hr;
}

HRESULT SHGetDataFromIDListW(IShellFolder* folder, PCUITEMID_CHILD item, int format, void* data, int size)
{
    if (!folder || !item || !data)
        return E_INVALIDARG;
    if (format != SHGDFIL_DESCRIPTIONID || size < static_cast<int>(sizeof(SHDESCRIPTIONID)))
        return E_INVALIDARG;
    // folder must be a ShellFolder from SHBindToParent, since its path is read through this cast.
    const std::u16string& parent = static_cast<winplat::ShellFolder*>(folder)->Path();
    std::u16string path = winplat::Join(parent, winplat::ItemName(item->mkid));
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    SHDESCRIPTIONID description{};
    // Three parts mean a root, a bin folder and one name inside it, as in "C:\$Recycle.Bin" plus
    // the user folder.
    std::vector<std::u16string> parts = winplat::Components(path);
    // The user's folder directly inside a root's bin folder.
    if (parts.size() == 3 && winplat::IsBinName(parts[1]) && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        description.dwDescriptionId = SHDID_ROOT_REGITEM;
        description.clsid = CLSID_RecycleBin;
    } else {
        description.dwDescriptionId = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? SHDID_FS_DIRECTORY : SHDID_FS_FILE;
    }
    std::memcpy(data, &description, sizeof description);
    return S_OK;
}

namespace winplat {
namespace test {

// Creates the bin and its user folder under root, or under "C:\" when root is null; creation
// failures such as an existing folder are ignored, and the result reports only whether both got
// the hidden and system attributes.
bool MakeRecycleBin(const WCHAR* root)
{
    std::u16string bin = Join(root ? root : u"C:\\", u"$Recycle.Bin");
    std::u16string user = Join(bin, kUserFolder);
    CreateDirectoryW(bin.c_str(), nullptr);
    CreateDirectoryW(user.c_str(), nullptr);
    DWORD hidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return SetFileAttributesW(bin.c_str(), hidden) && SetFileAttributesW(user.c_str(), hidden);
}

int LiveShellFolders() { return g_live_folders.load(); }

}  // namespace test
}  // namespace winplat
