#pragma once
// The engine's private objects. Each public structure is the first member
// of its object; the registry (engine_registry.h) maps the public address
// back to the object, so no service casts a pointer it has not looked up.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine_registry.h"
#include "winplat/ddi.h"
#include "winplat/engine_build.h"

namespace winplat {
namespace gdi {
class SizedFace;
}
namespace engine {

struct EngineDevice {
    static constexpr Kind kKind = Kind::Device;
    DHPDEV dhpdev;
    PFN_DrvRealizeBrush realize = nullptr;  // what BRUSHOBJ_pvGetRbrush calls
};

struct EnginePalette {
    static constexpr Kind kKind = Kind::Palette;
    ULONG mode;
    std::vector<ULONG> colours;
    FLONG masks[3];
};

struct EngineSurface {
    SURFOBJ pub;
    static constexpr Kind kKind = Kind::Surface;
    BYTE* owned_bits = nullptr;  // the engine's own memory, else null
    LONG locks = 0;
    bool deleted = false;        // the handle is gone; freed at the last unlock
    FLONG hooks = 0;
};

// Where PATHOBJ_bEnum stands: the figure, the run within it, the points of
// the run already handed out, and whether the figure's start went out.
struct PathCursor {
    size_t figure = 0;
    size_t run = 0;
    size_t offset = 0;
    bool begun = false;
};

struct EnginePath {
    PATHOBJ pub;
    static constexpr Kind kKind = Kind::Path;
    std::vector<PathFigure> figures;
    PathCursor cursor;
    std::vector<POINTFIX> batch;  // what the last PATHDATA points at
};

struct EngineClip {
    CLIPOBJ pub;
    static constexpr Kind kKind = Kind::Clip;
    std::vector<RECTL> rects;           // a region's rectangles, in their own order
    std::vector<PathFigure> figures;    // a path clip's path
    std::vector<RECTL> order;           // the enumeration CLIPOBJ_cEnumStart set up
    size_t cursor = 0;
};

struct EngineXlate;

struct EngineBrush {
    BRUSHOBJ pub;
    static constexpr Kind kKind = Kind::Brush;
    ULONG colour;  // COLORREF with transparency on top, or 0xFFFFFFFF without a solid colour
    // A pattern or hatch brush: what DrvRealizeBrush is handed, and the
    // surface whose device realises it. A hatch's pattern and translation
    // are the brush's own (ownPattern, ownXlate).
    ULONG hatch = HS_DDI_MAX;
    SURFOBJ* pattern = nullptr;
    XLATEOBJ* xlate = nullptr;
    SURFOBJ* target = nullptr;
    HSURF ownPattern = nullptr;
    EngineXlate* ownXlate = nullptr;
    void* realised = nullptr;  // BRUSHOBJ_pvAllocRbrush's block
};

// A colour translation: a table, or the masks of a bit-field source.
struct EngineXlate {
    XLATEOBJ pub;
    static constexpr Kind kKind = Kind::Xlate;
    std::vector<ULONG> table;
    std::vector<ULONG> sourceColours;  // an indexed source's colours, for XO_SRCPALETTE
    FLONG masks[3] = {0, 0, 0};        // red, green, blue of a bit-field source
    ULONG destMode = PAL_BGR;
};

// The destination index of a source index through a translation the engine
// made (XLATEOBJ_iXlate's rules).
ULONG TranslateIndex(const EngineXlate& xlate, ULONG index);
// A new registered translation of the given kind, or null.
EngineXlate* NewXlate(FLONG flags, USHORT sourceType, ULONG destMode);
// Unregisters (when still registered) and frees a translation.
void FreeXlate(EngineXlate* xlate);

struct EngineString {
    STROBJ pub;
    static constexpr Kind kKind = Kind::String;
    std::vector<GLYPHPOS> glyphs;
    std::u16string text;
    size_t cursor = 0;
};

struct EngineXform {
    XFORMOBJ pub;
    static constexpr Kind kKind = Kind::Xform;
    XFORML xform;
};

struct EngineGlyph {
    GLYPHDATA data;
    EnginePath* outline;
    double advance = 0;  // device units along the baseline, unrounded
};

struct EngineFont {
    FONTOBJ pub;
    static constexpr Kind kKind = Kind::Font;
    IFIMETRICS* ifi = nullptr;  // one block with the names after it
    EngineXform* xform = nullptr;
    std::map<HGLYPH, EngineGlyph> glyphs;  // nodes stay put, so GLYPHDATA pointers hold
    // A font realised from a logical font (CreateFontObjForLogFont): its
    // face, from which glyphs load as asked, and its transform in double
    // precision (eM11, eM12, eM21, eM22), its angle's cosine and sine, and
    // the simulations applied to its outlines.
    std::shared_ptr<const gdi::SizedFace> face;
    double matrix[4] = {1, 0, 0, 1};
    double cosine = 1;
    double sine = 0;
    bool simulatedBold = false;
    bool simulatedItalic = false;
};

// Reads a glyph of a realised font's face into its glyph table; false when
// the face cannot give it.
bool LoadFaceGlyph(EngineFont* font, HGLYPH glyph);

// A new registered path of the figures, or null when PO_ALL_INTEGERS is
// asked for points that are not whole units or memory runs out.
EnginePath* NewPath(const std::vector<PathFigure>& figures, FLONG fl, Owner owner);
// Unregisters the path, when it still is registered, and frees it.
void FreePath(EnginePath* path);
// The bounds of the figures' points in FIX; all zero without points.
RECTFX FigureBounds(const std::vector<PathFigure>& figures);

// A registered transform.
EngineXform* NewXform(const XFORML& xform, Owner owner);

// Bits a pixel of an uncompressed BMF_... format has; 0 for any other.
inline ULONG BitsPerPixel(ULONG format)
{
    switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
    }
}

// The first byte of a surface's row y.
inline BYTE* SurfaceRow(const SURFOBJ& surface, LONG y)
{
    return static_cast<BYTE*>(surface.pvScan0) + static_cast<ptrdiff_t>(y) * surface.lDelta;
}

// Rectangles.
inline bool IsEmptyRect(const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECTL IntersectRects(const RECTL& a, const RECTL& b)
{
    RECTL r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (IsEmptyRect(r))
        r = RECTL{0, 0, 0, 0};
    return r;
}

}  // namespace engine
}  // namespace winplat
