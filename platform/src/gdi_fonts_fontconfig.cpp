// Resolving logical fonts to font files: private fonts, the Windows names
// the platform maps, fontconfig's families, and DejaVu Sans for the rest.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

#include "gdi_font_faces.h"
#include "gdi_font_realized.h"
#include "gdi_fonts_private.h"

namespace winplat {
namespace gdi {
namespace {

// Font files larger than this are not read.
constexpr std::streamoff kLargestFontFile = 64ll << 20;

// Each entry pairs a face name a caller may ask for with the family handed to fontconfig in its
// place. MatchFont compares the name after ASCII case folding and reports the name, not the
// family, as the answered name.
struct WindowsName {
    const char16_t* name;    // as GetTextFaceW answers it
    const char* family;      // the installed family standing in for it
};

// Searched in order and the first folded match wins. Names are compared whole, so "MS Shell Dlg 2"
// never matches the "MS Shell Dlg" entry.
const WindowsName kWindowsNames[] = {
    {u"Arial", "Liberation Sans"},
    {u"Helvetica", "Liberation Sans"},
    {u"Times New Roman", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"},
    {u"Courier", "Liberation Mono"},
    {u"MS Shell Dlg 2", "DejaVu Sans"},
    {u"MS Shell Dlg", "DejaVu Sans"},
};

// Asked of fontconfig when the requested family, or the family it maps to, has no face of its own.
// When even this fails, MatchFont fails.
const char kFallbackFamily[] = "DejaVu Sans";

using MatchKey = std::tuple<std::u16string, bool, bool>;

// One mutex guards all three members. `files` caches file bytes by host path, and `matches` caches
// finished matches by folded name and style. `fontconfigReady` is read and set in AskFontconfig,
// which MatchFont calls only while holding `lock`.
struct State {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const FontFile>> files;
    std::map<MatchKey, FontMatch> matches;
    bool fontconfigReady = false;
};

// Every function here reaches the shared caches through this accessor. The first call creates the
// state, and C++11 makes that local static initialization thread-safe.
State& TheState()
{
    static State* state = new State;  // outlives every static destructor
    return *state;
}

// Example: the bytes C3 A9 give ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9. The
// following bytes are not checked to be continuation bytes. A lead byte too near the end, or a
// four-byte lead, becomes one unit by itself.
std::u16string FromUtf8(const std::string& text)
{
    // Family names are ASCII in practice; other bytes are taken as Latin-1
    // unless they form two- or three-byte UTF-8 sequences.
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xC0 && c < 0xE0 && i + 1 < text.size()) {
            out += static_cast<char16_t>((c & 0x1F) << 6 | (text[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < text.size()) {
            out += static_cast<char16_t>((c & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F));
            i += 3;
        } else {
            out += static_cast<char16_t>(c);
            ++i;
        }
    }
    return out;
}

// Each UTF-16 unit is encoded on its own in one to three bytes; for example 0xE9 becomes C3 A9.
// The two halves of a surrogate pair therefore come out as two separate three-byte sequences.
std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// `path` and `index` come from fontconfig's FC_FILE and FC_INDEX. `family` is fontconfig's own
// spelling of the matched family, not the caller's.
struct FoundFace {
    std::string path;
    int index = 0;
    std::u16string family;
};

// fontconfig's best face of a family; false when the best it has is of
// another family (fontconfig always answers something).
bool AskFontconfig(const std::string& family, bool bold, bool italic, FoundFace* found)
{
    State& state = TheState();
    if (!state.fontconfigReady) {
        // If FcInit fails, `fontconfigReady` stays false, so the next call tries again.
        if (!FcInit())
            return false;
        // fontconfig's configuration lives until FcFini: end it with the
        // process, so that leak checks see only real leaks.
        std::atexit(FcFini);
        state.fontconfigReady = true;
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // fontconfig expects a match pattern to go through the configuration and default substitutions
    // before FcFontMatch; leaving them out changes which face is chosen.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The query pattern can be freed now. `match` is a separate pattern, freed at the end of the
    // function.
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    bool same = false;
    FcChar8* name = nullptr;
    // A matched font may carry several family names, and every index is tried. The first name
    // equal to the one asked, ignoring case, is kept.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            same = true;
            found->family = FromUtf8(reinterpret_cast<const char*>(name));
            break;
        }
    }
    FcChar8* file = nullptr;
    int index = 0;
    // An answer without a file path counts as no match. `found->family` may already be written at
    // that point, but the false return tells the caller to ignore `found`.
    if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found->path = reinterpret_cast<const char*>(file);
        // When the pattern has no FC_INDEX, the face index stays 0.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found->index = index;
    } else {
        same = false;
    }
    FcPatternDestroy(match);
    return same;
}

// Loads the face from the cached bytes while holding the FreeType lock and reads its style flags.
// Returns false when there is no library or the face does not load.
bool FaceStyle(const FontFile& file, int index, bool* bold, bool* italic)
{
    std::lock_guard<std::mutex> guard(FreeTypeLock());
    FT_Library library = FreeTypeLibrary();
    FT_Face face = nullptr;
    if (!library ||
        FT_New_Memory_Face(library, file.bytes.data(), static_cast<FT_Long>(file.bytes.size()), index, &face) != 0)
        return false;
    *bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    *italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    return true;
}

}  // namespace

// Only ASCII A–Z are lowered, so "É" and "é" still compare unequal.
std::u16string FoldCase(const std::u16string& text)
{
    std::u16string folded = text;
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

// The cache is checked under the lock, but the file is read without it. Two threads may both read
// the same path. emplace keeps whichever entry went in first, and both callers get that entry's
// pointer.
std::shared_ptr<const FontFile> ReadFontFile(const std::string& path)
{
    State& state = TheState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        auto it = state.files.find(path);
        if (it != state.files.end())
            return it->second;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    std::streamoff size = in.tellg();
    // A size of 0 or less covers an empty file and a failed tellg, which returns -1. The upper
    // bound is 64 MiB.
    if (size <= 0 || size > kLargestFontFile)
        return nullptr;
    auto file = std::make_shared<FontFile>();
    file->path = path;
    file->bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    // A short read returns null and caches nothing.
    if (!in.read(reinterpret_cast<char*>(file->bytes.data()), size))
        return nullptr;
    std::lock_guard<std::mutex> guard(state.lock);
    return state.files.emplace(path, file).first->second;
}

// Only the cache entry is dropped. Anyone already holding the shared_ptr keeps the bytes alive.
void ForgetFontFile(const std::string& path)
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.files.erase(path);
}

void ClearMatchCache()
{
    {
        State& state = TheState();
        std::lock_guard<std::mutex> guard(state.lock);
        state.matches.clear();
    }
    // A realization of the old match must not serve a font made now.
    ForgetRealizedFonts();
}

// Resolution order: the match cache, then private faces, then the Windows name table, then
// fontconfig with the asked family, then the fallback family. Every success is cached under
// (folded name, bold, italic).
bool MatchFont(const LOGFONTW& font, FontMatch* match)
{
    size_t length = 0;
    // lfFaceName may fill all LF_FACESIZE units without a terminator, so the length is bounded by
    // the array.
    while (length < LF_FACESIZE && font.lfFaceName[length])
        ++length;
    const std::u16string asked(font.lfFaceName, length);
    // Example: a weight of 600 counts as bold, and 500 does not.
    const bool bold = font.lfWeight >= 600;
    const bool italic = font.lfItalic != 0;
    // The key uses the folded name, so "ARIAL" and "arial" share one cache entry.
    const MatchKey key(FoldCase(asked), bold, italic);
    State& state = TheState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        auto it = state.matches.find(key);
        if (it != state.matches.end()) {
            *match = it->second;
            return true;
        }
    }

    FontMatch found;
    PrivateFace face;
    // An empty name skips private fonts. Its empty family also skips the first fontconfig query,
    // so it resolves to the fallback family.
    if (!asked.empty() && FindPrivateFace(asked, bold, italic, &face)) {
        found.file = face.file;
        found.faceIndex = face.index;
        found.familyName = face.family;
        found.answeredName = face.family;
        found.bold = face.bold;
        found.italic = face.italic;
        found.privateFont = true;
    } else {
        std::string family;
        std::u16string answered;
        for (const WindowsName& name : kWindowsNames) {
            if (FoldCase(name.name) == std::get<0>(key)) {
                family = name.family;
                // The answered name keeps the table's spelling, whatever case the caller used.
                answered = name.name;
                break;
            }
        }
        if (family.empty())
            family = ToUtf8(asked);
        FoundFace installed;
        bool known = false;
        {
            // Both fontconfig queries run under the state lock, which serializes them and guards
            // `fontconfigReady`.
            std::lock_guard<std::mutex> guard(state.lock);
            known = !family.empty() && AskFontconfig(family, bold, italic, &installed);
            if (!known)
                known = AskFontconfig(kFallbackFamily, bold, italic, &installed);
        }
        if (!known)
            return false;
        // This runs after the lock is released, because ReadFontFile takes `state.lock` itself and
        // std::mutex is not recursive.
        found.file = ReadFontFile(installed.path);
        if (!found.file)
            return false;
        found.faceIndex = installed.index;
        found.familyName = installed.family;
        found.answeredName = answered.empty() ? installed.family : answered;
        // The face's own style, from the face: fontconfig's answer carries
        // the style asked for when the family has no such face.
        if (!FaceStyle(*found.file, found.faceIndex, &found.bold, &found.italic))
            return false;
    }
    // Example: asking bold with a regular face found gives syntheticBold true. Asking regular when
    // only a bold face is found gives both flags false.
    found.syntheticBold = bold && !found.bold;
    found.syntheticItalic = italic && !found.italic;
    // Two threads that both missed the cache may each compute a match; the later write replaces
    // the earlier one.
    std::lock_guard<std::mutex> guard(state.lock);
    state.matches[key] = found;
    *match = found;
    return true;
}

}  // namespace gdi
}  // namespace winplat
