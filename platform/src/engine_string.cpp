// String objects: a text run's glyph positions, enumerated in batches.
#include <algorithm>
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {

STROBJ* CreateStrObj(const GLYPHPOS* glyphs, ULONG count, LPCWSTR text, const RECTL& background, FLONG accel)
{
    if (count != 0 && !glyphs)
        return nullptr;
    EngineString* string = new (std::nothrow) EngineString;
    if (!string)
        return nullptr;
    string->glyphs.assign(glyphs, glyphs + count);
    // The caller's glyph data pointers are cleared; the copy keeps the other GLYPHPOS members.
    for (GLYPHPOS& glyph : string->glyphs)
        glyph.pgdf = nullptr;
    // The text, when given, is copied with exactly count characters, one per glyph.
    if (text)
        string->text.assign(text, count);
    string->pub.cGlyphs = count;
    string->pub.flAccel = accel;
    string->pub.ulCharInc = 0;
    string->pub.rclBkGround = background;
    string->pub.pgp = string->glyphs.empty() ? nullptr : string->glyphs.data();
    // Both public pointers refer to the object's own copies, which live until DeleteStrObj.
    string->pub.pwszOrg = text ? &string->text[0] : nullptr;
    EnterObject(&string->pub, Kind::String, Owner::Caller, string);
    return &string->pub;
}

BOOL DeleteStrObj(STROBJ* pstro)
{
    return DeleteCallerObject<EngineString>(pstro);
}

}  // namespace engine
}  // namespace winplat

using winplat::engine::EngineString;

VOID STROBJ_vEnumStart(STROBJ* pstro)
{
    if (EngineString* string = winplat::engine::Find<EngineString>(pstro))
        string->cursor = 0;
}

BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos)
{
    if (!pc || !ppgpos)
        return FALSE;
    *pc = 0;
    *ppgpos = nullptr;
    EngineString* string = winplat::engine::Find<EngineString>(pstro);
    if (!string)
        return FALSE;
    // Checked after the arguments and the lookup, so the test switch only affects a live string.
    if (winplat::engine::StringEnumerationFails())
        return static_cast<BOOL>(DDI_ERROR);
    size_t remaining = string->glyphs.size() - string->cursor;
    ULONG limit = winplat::engine::BatchLimit();
    // For example 10 glyphs with a limit of 4 come out as 4, 4 and 2, the calls returning TRUE,
    // TRUE and FALSE.
    size_t take = limit != 0 ? std::min<size_t>(remaining, limit) : remaining;
    if (take != 0)
        *ppgpos = string->glyphs.data() + string->cursor;
    *pc = static_cast<ULONG>(take);
    string->cursor += take;
    // Without STROBJ_vEnumStart the cursor stays at the end, so later calls give a count of 0 and
    // FALSE.
    return string->cursor < string->glyphs.size() ? TRUE : FALSE;
}
