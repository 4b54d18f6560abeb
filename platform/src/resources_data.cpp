// Data resources (bitmaps, icons, custom types) of the module tables, and
// FindResourceW, LoadResource, LockResource and SizeofResource over them.
#include "winplat/errors.h"
#include "winplat/resources.h"

namespace winplat {
namespace {

// Bitmap files begin with a 14-byte file header ("BM", sizes, offset).
constexpr size_t kBitmapFileHeader = 14;

// The number a resource name stands for: a MAKEINTRESOURCEW value, or a
// text "#digits"; -1 for any other text.
long NumberOf(const WCHAR* name)
{
    // A MAKEINTRESOURCEW value is a small integer carried in the pointer, so the pointer value
    // itself is the number.
    if (IS_INTRESOURCE(name))
        return static_cast<long>(reinterpret_cast<ULONG_PTR>(name));
    // Text that does not start with '#', or a lone "#", is not a number.
    if (name[0] != u'#' || !name[1])
        return -1;
    long n = 0;
    for (const WCHAR* c = name + 1; *c; ++c) {
        // n is checked before each multiply so that long digit runs cannot overflow it. "#1000000"
        // reaches 100000 after six digits and is refused at the seventh. "#70000" gets through the
        // loop and fails the final range check.
        if (*c < u'0' || *c > u'9' || n > 0xFFFF)
            return -1;
        n = n * 10 + (*c - u'0');
    }
    return n <= 0xFFFF ? n : -1;
}

WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? WCHAR(c - u'a' + u'A') : c; }

bool SameName(const WCHAR* a, const WCHAR* b)
{
    const long na = NumberOf(a), nb = NumberOf(b);
    // A number matches only the same number, whether written as text or as an integer: "#5" equals
    // MAKEINTRESOURCEW(5), and a plain text name never matches a number.
    if (na >= 0 || nb >= 0)
        return na == nb;
    // Text names are compared without regard to case, for ASCII letters only.
    for (; *a && *b; ++a, ++b)
        if (Upper(*a) != Upper(*b))
            return false;
    return *a == *b;
}

// A "#digits" type that gives RT_BITMAP's number also counts as a bitmap.
bool IsBitmapType(const WCHAR* type) { return NumberOf(type) == NumberOf(RT_BITMAP); }

}  // namespace

const DataResource* FindDataResource(HINSTANCE instance, const WCHAR* name, const WCHAR* type)
{
    const ModuleResources* resources = FindModuleResources(instance);
    if (!resources || !name || !type)
        return nullptr;
    // The first entry in table order whose type and name both match wins.
    for (size_t i = 0; i < resources->dataCount; ++i) {
        const DataResource& r = resources->data[i];
        if (SameName(r.type, type) && SameName(r.name, name))
            return &r;
    }
    return nullptr;
}

bool DataResourceBytes(const DataResource& resource, const BYTE** bytes, size_t* size)
{
    *bytes = resource.bytes;
    *size = resource.size;
    // The outputs hold the raw bytes before the bitmap check, so resources that are not bitmaps
    // come back unchanged.
    if (!IsBitmapType(resource.type))
        return true;
    // Bitmaps are stored as whole files, and callers get the data after the 14-byte file header,
    // so a 1000-byte file yields 986 bytes. Shorter data, or data without the "BM" signature, is
    // refused.
    if (resource.size < kBitmapFileHeader || resource.bytes[0] != 'B' || resource.bytes[1] != 'M')
        return false;
    *bytes += kBitmapFileHeader;
    *size -= kBitmapFileHeader;
    return true;
}

}  // namespace winplat

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    const winplat::DataResource* found = winplat::FindDataResource(module, name, type);
    if (!found) {
        const winplat::ModuleResources* resources = winplat::FindModuleResources(module);
        bool typeKnown = false;
        // When the name is missing, the type counts as known if any table entry can be found under
        // its own name with the requested type. This lets the error tell a missing name from a
        // missing type.
        for (size_t i = 0; resources && type && i < resources->dataCount; ++i)
            typeKnown = typeKnown || winplat::FindDataResource(module, resources->data[i].name, type);
        SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const BYTE* bytes = nullptr;
    size_t size = 0;
    // Bitmap data is checked here, so LoadResource and SizeofResource can read a returned handle
    // without checking the result again.
    if (!winplat::DataResourceBytes(*found, &bytes, &size)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // The handle is the address of the table entry itself.
    return reinterpret_cast<HRSRC>(const_cast<winplat::DataResource*>(found));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const BYTE* bytes = nullptr;
    size_t size = 0;
    winplat::DataResourceBytes(*reinterpret_cast<const winplat::DataResource*>(resource), &bytes, &size);
    // The pointer points into the module table, past any bitmap header; LockResource hands back
    // the same pointer.
    return const_cast<BYTE*>(bytes);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    const BYTE* bytes = nullptr;
    size_t size = 0;
    winplat::DataResourceBytes(*reinterpret_cast<const winplat::DataResource*>(resource), &bytes, &size);
    return static_cast<DWORD>(size);
}

// LoadResource allocates nothing, so nothing is freed here.
BOOL FreeResource(HGLOBAL) { return FALSE; }
