// Private font files: each face a file holds becomes findable by its family.
#include "gdi_fonts_private.h"

#include <mutex>
#include <vector>

#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/gdi_font.h"

namespace winplat {
namespace gdi {
namespace {

// `path` is the host path that RemoveFontResourceExW compares to drop every face added from one
// file.
struct Added {
    std::string path;  // host path
    PrivateFace face;
};

// `faces` keeps the order in which faces were added, and FindPrivateFace relies on that order to
// break ties.
struct Fonts {
    std::mutex lock;
    std::vector<Added> faces;
};

Fonts& TheFonts()
{
    static Fonts* fonts = new Fonts;  // outlives every static destructor
    return *fonts;
}

// Each byte becomes one UTF-16 unit. A null pointer yields an empty string.
std::u16string Latin1(const char* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

}  // namespace

// A matching weight scores 2 and a matching slant scores 1, so the right weight outranks the right
// slant. Example: asking bold italic, a bold upright face scores 2 and a regular italic face
// scores 1, so the bold face is chosen. `best` starts at -1, so even a face scoring 0 is returned.
bool FindPrivateFace(const std::u16string& family, bool bold, bool italic, PrivateFace* face)
{
    Fonts& fonts = TheFonts();
    std::lock_guard<std::mutex> guard(fonts.lock);
    const std::u16string wanted = FoldCase(family);
    int best = -1;
    for (const Added& added : fonts.faces) {
        if (FoldCase(added.face.family) != wanted)
            continue;
        // Of equal matches the file added last wins.
        int score = (added.face.bold == bold ? 2 : 0) + (added.face.italic == italic ? 1 : 0);
        if (score >= best) {
            best = score;
            *face = added.face;
        }
    }
    return best >= 0;
}

}  // namespace gdi
}  // namespace winplat

using namespace winplat::gdi;

INT AddFontResourceExW(LPCWSTR path, DWORD flags, PVOID reserved)
{
    // Only FR_PRIVATE and FR_NOT_ENUM are accepted as flags, and `reserved` must be null.
    if (!path || reserved || (flags & ~(FR_PRIVATE | FR_NOT_ENUM)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string host;
    if (DWORD error = winplat::MapWindowsPath(path, &host); error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    // Read afresh: the file may have changed since an earlier add.
    ForgetFontFile(host);
    std::shared_ptr<const FontFile> file = ReadFontFile(host);
    if (!file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::vector<Added> found;
    {
        std::lock_guard<std::mutex> guard(FreeTypeLock());
        FT_Library library = FreeTypeLibrary();
        FT_Long faces = 1;
        // `faces` starts at 1 and is replaced by each loaded face's num_faces, so a collection is
        // walked in full up to 256 faces. The walk stops at the first face that fails to load.
        // Faces that lack a family name or are not scalable are skipped, but their index still
        // counts.
        for (FT_Long index = 0; library && index < faces && index < 256; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(library, file->bytes.data(), static_cast<FT_Long>(file->bytes.size()), index,
                                   &face) != 0)
                break;
            faces = face->num_faces;
            if (face->family_name && (face->face_flags & FT_FACE_FLAG_SCALABLE)) {
                Added added;
                added.path = host;
                added.face.file = file;
                added.face.index = static_cast<int>(index);
                added.face.family = Latin1(face->family_name);
                added.face.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
                added.face.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
                found.push_back(added);
            }
            FT_Done_Face(face);
        }
    }
    // When no face is usable, the bytes just cached are dropped again.
    if (found.empty()) {
        ForgetFontFile(host);
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    Fonts& fonts = TheFonts();
    {
        std::lock_guard<std::mutex> guard(fonts.lock);
        // Adding the same file twice appends its faces again. The newer entries win ties in
        // FindPrivateFace, and RemoveFontResourceExW removes all of them together.
        for (Added& added : found)
            fonts.faces.push_back(added);
    }
    // Matches cached before this call could hide the new faces, so they are cleared.
    ClearMatchCache();
    return static_cast<INT>(found.size());
}

// The flags and reserved arguments are not checked here.
BOOL RemoveFontResourceExW(LPCWSTR path, DWORD, PVOID)
{
    std::string host;
    if (!path || winplat::MapWindowsPath(path, &host) != ERROR_SUCCESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Fonts& fonts = TheFonts();
    bool removed = false;
    {
        std::lock_guard<std::mutex> guard(fonts.lock);
        // The loop walks backward so that erasing an entry does not shift entries it has yet to
        // visit.
        for (size_t i = fonts.faces.size(); i-- > 0;) {
            if (fonts.faces[i].path == host) {
                fonts.faces.erase(fonts.faces.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    if (!removed) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    ForgetFontFile(host);
    ClearMatchCache();
    return TRUE;
}
