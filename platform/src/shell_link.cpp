// CLSID_ShellLink: a read-only shell link over the documented .lnk format.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "winplat/codepage.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/shell_link.h"

namespace winplat {
namespace {

// The header's first 32-bit value must equal this size, and the first optional section starts
// right after the header.
constexpr DWORD kHeaderSize = 0x4C;
// These bits belong to the header's flags word, read at offset 20, and mark which optional
// sections and strings follow the header.
constexpr DWORD kHasTargetIdList = 0x01;
constexpr DWORD kHasLinkInfo = 0x02;
constexpr DWORD kHasName = 0x04;
constexpr DWORD kHasRelativePath = 0x08;
constexpr DWORD kHasWorkingDir = 0x10;
constexpr DWORD kHasArguments = 0x20;
constexpr DWORD kHasIconLocation = 0x40;
constexpr DWORD kIsUnicode = 0x80;
// This bit belongs to the location record's own flags word at offset 8 of that record, and marks
// that it holds a local base path and a common suffix.
constexpr DWORD kVolumeIdAndLocalBasePath = 0x01;
// A link is a small file; anything larger is not one.
constexpr DWORD kMaxLinkSize = 1 << 20;

// Reads little-endian values from the file's bytes, never past them.
class Reader
{
public:
    // Holds a reference, not a copy, so the vector must outlive the Reader; ParseLink keeps both
    // in one scope.
    explicit Reader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    // Compares count against the room left rather than testing at + count, so a huge count cannot
    // wrap around and pass.
    bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    // Gives the 16-bit value in a DWORD so callers use one type with U32; on false *value is left
    // untouched.
    bool U16(size_t at, DWORD* value) const
    {
        if (!Has(at, 2))
            return false;
        *value = bytes_[at] | bytes_[at + 1] << 8;
        return true;
    }
    // Byte 3 is widened to DWORD before the 24-bit shift, since shifting an int holding 0x80 or
    // more that far would leave the int range; bytes 78 56 34 12 give 0x12345678.
    bool U32(size_t at, DWORD* value) const
    {
        if (!Has(at, 4))
            return false;
        *value = static_cast<DWORD>(bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16) |
                 static_cast<DWORD>(bytes_[at + 3]) << 24;
        return true;
    }
    // A NUL-terminated narrow text in the ANSI code page, within [at, end).
    bool Narrow(size_t at, size_t end, std::u16string* text) const
    {
        // Stops at the first NUL; false when the range or the file ends before one, and *text is
        // then left as it was.
        std::string bytes;
        for (size_t i = at; i < end && i < bytes_.size(); ++i) {
            if (bytes_[i] == 0) {
                *text = Widen(bytes);
                return true;
            }
            bytes.push_back(static_cast<char>(bytes_[i]));
        }
        return false;
    }
    // A NUL-terminated UTF-16 text within [at, end).
    bool Wide(size_t at, size_t end, std::u16string* text) const
    {
        // text is cleared first, so on false it keeps the units read before the range ran out.
        text->clear();
        // i + 1 < end keeps both bytes of each unit inside the range, so a trailing odd byte is
        // never read.
        for (size_t i = at; i + 1 < end && i + 1 < bytes_.size(); i += 2) {
            WCHAR c = static_cast<WCHAR>(bytes_[i] | bytes_[i + 1] << 8);
            if (c == 0)
                return true;
            text->push_back(c);
        }
        return false;
    }
    // count characters (bytes, or UTF-16 units) at at.
    bool Counted(size_t at, DWORD count, bool unicode, std::u16string* text) const
    {
        // For count 3 a UTF-16 text spans 6 bytes and a narrow one 3; the whole span is
        // bounds-checked before any byte is read, and no NUL is expected or stripped.
        size_t size = unicode ? 2 * static_cast<size_t>(count) : count;
        if (!Has(at, size))
            return false;
        text->clear();
        if (!unicode) {
            *text = Widen(std::string(reinterpret_cast<const char*>(&bytes_[at]), count));
            return true;
        }
        for (size_t i = 0; i < count; ++i)
            text->push_back(static_cast<WCHAR>(bytes_[at + 2 * i] | bytes_[at + 2 * i + 1] << 8));
        return true;
    }

private:
    // Asks MultiByteToWideChar for the length first, then converts into a string of that size; a
    // length of 0 or less yields an empty text.
    static std::u16string Widen(const std::string& bytes)
    {
        if (bytes.empty())
            return std::u16string();
        int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::u16string text(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
        if (n > 0)
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
        return text;
    }

    const std::vector<BYTE>& bytes_;
};

// These defaults show only until a Load succeeds, since ParseLink sets icon_index and show_command
// from every header it accepts.
struct LinkData {
    std::u16string path;
    std::u16string name;
    std::u16string relative_path;
    std::u16string working_dir;
    std::u16string arguments;
    std::u16string icon_location;
    int icon_index = 0;
    int show_command = 1;
};

// The location record: the local base path and the common suffix.
bool ReadLinkInfo(const Reader& r, size_t at, size_t* next, std::u16string* path)
{
    // The record's size, header size and flags sit at offsets 0, 4 and 8; a size below 0x1C or
    // running past the file's end rejects the whole link.
    DWORD size = 0, header = 0, flags = 0;
    if (!r.U32(at, &size) || size < 0x1C || !r.Has(at, size) || !r.U32(at + 4, &header) || !r.U32(at + 8, &flags))
        return false;
    // *next is set before the flags test, so the caller skips the full record even when it holds
    // no local path and path stays empty.
    size_t end = at + size;
    *next = end;
    if (!(flags & kVolumeIdAndLocalBasePath))
        return true;
    DWORD base = 0, suffix = 0;
    // Both offsets are relative to the record's start and must fall inside it; their texts are
    // then read only up to end.
    if (!r.U32(at + 16, &base) || !r.U32(at + 24, &suffix) || base >= size || suffix >= size)
        return false;
    // The path is the base followed by the suffix, so "C:\Tools\" and "app.exe" give
    // "C:\Tools\app.exe".
    std::u16string base_text, suffix_text;
    DWORD base_wide = 0, suffix_wide = 0;
    // A header of 0x24 or more may carry UTF-16 offsets at 28 and 32; they are used only when both
    // are non-zero and inside the record, otherwise the ANSI texts at the base and suffix offsets
    // are read.
    if (header >= 0x24 && r.U32(at + 28, &base_wide) && r.U32(at + 32, &suffix_wide) && base_wide && base_wide < size &&
        suffix_wide && suffix_wide < size) {
        if (!r.Wide(at + base_wide, end, &base_text) || !r.Wide(at + suffix_wide, end, &suffix_text))
            return false;
    } else if (!r.Narrow(at + base, end, &base_text) || !r.Narrow(at + suffix, end, &suffix_text)) {
        return false;
    }
    *path = base_text + suffix_text;
    return true;
}

// Walks the sections in file order: header, optional item list, optional location record, then the
// optional counted strings. Any read past the bytes fails the whole parse, possibly leaving link
// partly filled.
bool ParseLink(const std::vector<BYTE>& bytes, LinkData* link)
{
    static const BYTE kClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    Reader r(bytes);
    DWORD header = 0, flags = 0, icon = 0, show = 0;
    // The header must give its size as kHeaderSize, be fully present and hold the 16 bytes of
    // kClsid at offset 4; the icon index and show command are read at 56 and 60.
    if (!r.U32(0, &header) || header != kHeaderSize || !r.Has(0, kHeaderSize) ||
        std::memcmp(&bytes[4], kClsid, 16) != 0 || !r.U32(20, &flags) || !r.U32(56, &icon) || !r.U32(60, &show))
        return false;
    link->icon_index = static_cast<int>(icon);
    link->show_command = static_cast<int>(show);
    size_t at = kHeaderSize;
    // The item list is only skipped: a 16-bit size, then that many bytes.
    if (flags & kHasTargetIdList) {
        DWORD size = 0;
        if (!r.U16(at, &size) || !r.Has(at + 2, size))
            return false;
        at += 2 + size;
    }
    if (flags & kHasLinkInfo) {
        size_t next = at;
        if (!ReadLinkInfo(r, at, &next, &link->path))
            return false;
        at = next;
    }
    bool unicode = (flags & kIsUnicode) != 0;
    // The strings appear in this fixed order, each as a 16-bit character count followed by the
    // characters, in UTF-16 when kIsUnicode is set.
    const struct {
        DWORD flag;
        std::u16string* text;
    } strings[] = {{kHasName, &link->name},
                   {kHasRelativePath, &link->relative_path},
                   {kHasWorkingDir, &link->working_dir},
                   {kHasArguments, &link->arguments},
                   {kHasIconLocation, &link->icon_location}};
    for (const auto& s : strings) {
        if (!(flags & s.flag))
            continue;
        DWORD count = 0;
        if (!r.U16(at, &count) || !r.Counted(at + 2, count, unicode, s.text))
            return false;
        // A UTF-16 string of count 5 moves at by 2 + 10 = 12 bytes; an ANSI one moves it by 2 + 5
        // = 7.
        at += 2 + (unicode ? 2 * static_cast<size_t>(count) : count);
    }
    return true;
}

// Truncates to size - 1 characters and always ends with a NUL, still returning S_OK; "hello" into
// a buffer of 4 gives "hel".
HRESULT CopyOut(const std::u16string& text, LPWSTR out, int size)
{
    if (!out || size <= 0)
        return E_INVALIDARG;
    size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    text.copy(out, n);
    out[n] = 0;
    return S_OK;
}

// Load fills link_ from a .lnk file and the getters copy its fields out; Save and GetCurFile
// return E_NOTIMPL, and SetPath changes only the in-memory path.
class ShellLink final : public IShellLinkW, public IPersistFile
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is answered with the IShellLinkW pointer, so every IUnknown request yields the
        // same pointer.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellLinkW))
            *object = static_cast<IShellLinkW*>(this);
        else if (IsEqualIID(riid, IID_IPersistFile))
            *object = static_cast<IPersistFile*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Deletes the object when the last reference goes; refs_ is atomic, so counts stay exact when
    // threads add and release references together.
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // S_FALSE reports a link with no local path, though the empty string is still written.
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, void*, DWORD) override
    {
        HRESULT hr = CopyOut(link_.path, file, size);
        return SUCCEEDED(hr) && link_.path.empty() ? S_FALSE : hr;
    }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) override { return CopyOut(link_.name, name, size); }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR dir, int size) override
    {
        return CopyOut(link_.working_dir, dir, size);
    }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR args, int size) override
    {
        return CopyOut(link_.arguments, args, size);
    }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int* show) override
    {
        if (!show)
            return E_POINTER;
        *show = link_.show_command;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) override
    {
        if (index)
            *index = link_.icon_index;
        return CopyOut(link_.icon_location, path, size);
    }
    // S_OK only after a Load has succeeded; nothing is looked up on disk.
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return loaded_ ? S_OK : E_FAIL; }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override
    {
        if (!file)
            return E_INVALIDARG;
        link_.path = file;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override
    {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_ShellLink;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    // Reads the file in 4096-byte chunks; a read error, a file reaching kMaxLinkSize or a failed
    // parse gives E_FAIL.
    HRESULT STDMETHODCALLTYPE Load(LPCWSTR file, DWORD) override
    {
        if (!file)
            return E_INVALIDARG;
        HANDLE handle =
            CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return HRESULT_FROM_WIN32(GetLastError());
        std::vector<BYTE> bytes;
        BYTE chunk[4096];
        DWORD got = 0;
        bool ok = true;
        while ((ok = ReadFile(handle, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0 &&
               bytes.size() < kMaxLinkSize)
            bytes.insert(bytes.end(), chunk, chunk + got);
        CloseHandle(handle);
        LinkData link;
        if (!ok || bytes.size() >= kMaxLinkSize || !ParseLink(bytes, &link))
            return E_FAIL;
        // link_ and loaded_ change only after a full parse, so a failed Load leaves the earlier
        // state intact.
        link_ = link;
        loaded_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(LPCWSTR, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPWSTR* file) override
    {
        if (file)
            *file = nullptr;
        return E_NOTIMPL;
    }

private:
    // Starts at 1 for the creator's reference.
    std::atomic<ULONG> refs_{1};
    LinkData link_;
    bool loaded_ = false;
};

// One static instance serves every request, so AddRef and Release return fixed counts and never
// delete it.
class ShellLinkFactory final : public IClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ShellLink* link = new (std::nothrow) ShellLink();
        if (!link)
            return E_OUTOFMEMORY;
        // The new object starts with one reference; QueryInterface adds the caller's and Release
        // drops the creator's, leaving 1 on success and deleting the object when riid is refused.
        HRESULT hr = link->QueryInterface(riid, object);
        link->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

// Returns the factory for CLSID_ShellLink and null for any other class; no reference is added,
// which the factory's fixed counts allow.
IUnknown* FindBuiltInClass(REFCLSID clsid)
{
    static ShellLinkFactory shell_link;
    if (IsEqualCLSID(clsid, CLSID_ShellLink))
        return &shell_link;
    return nullptr;
}

}  // namespace winplat
