// Every engine service refuses an object it did not make, one it has
// freed, and one of another kind, without reading through the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

namespace {

// One object per kind that the checks hand in. Objects{} sets every member to null.
struct Objects {
    SURFOBJ* pso;
    HSURF hsurf;
    HPALETTE hpal;
    HDEV hdev;
    PATHOBJ* ppo;
    CLIPOBJ* pco;
    BRUSHOBJ* pbo;
    STROBJ* pstro;
    FONTOBJ* pfo;
    XFORMOBJ* pxo;
};

// The service's name for failure messages, and a call that returns true only when the service
// refused.
struct Check {
    std::string what;
    std::function<bool()> refused;
};

// Live objects of every kind, for the arguments that must be good.
class Live
{
public:
    // A real device and a 2x2 surface, used as the partner argument wherever a check needs one
    // valid object.
    Live()
    {
        hdev = winplat::engine::CreateDevice(nullptr);
        pso = winplat::engine::CreateBandSurface(hdev, SIZEL{2, 2}, BMF_24BPP, 0, nullptr, 0);
    }
    // Copying is deleted because the destructor frees both objects, and a copy would free them
    // twice.
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;
    ~Live()
    {
        // The surface is deleted before the device it belongs to.
        winplat::engine::DeleteBandSurface(pso);
        winplat::engine::DeleteDevice(hdev);
    }
    HDEV hdev;
    SURFOBJ* pso;
};

// Builds one check per engine service and per pointer argument that the service takes.
std::vector<Check> Checks(const Objects& o, const Live& live)
{
    using namespace winplat::engine;
    // These are static, so the pointers the calls receive stay valid for as long as the checks
    // live.
    static RECTL rect{0, 0, 1, 1};
    static BLENDOBJ blend{{AC_SRC_OVER, 0, 255, 0}};
    // Only the handles are copied into the lambdas, so no check holds a reference to live.
    HDEV live_hdev = live.hdev;
    SURFOBJ* live_pso = live.pso;
    // Services that return nothing count as refused if they simply return. The rest must return
    // their failure value, and several must also leave their outputs cleared or untouched.
    return {
        {"EngLockSurface", [=] { return EngLockSurface(o.hsurf) == nullptr; }},
        {"EngAssociateSurface surface", [=] { return !EngAssociateSurface(o.hsurf, live_hdev, 0); }},
        {"EngAssociateSurface device", [=] { return !EngAssociateSurface(live_pso->hsurf, o.hdev, 0); }},
        {"EngDeleteSurface", [=] { return !EngDeleteSurface(o.hsurf); }},
        {"EngEraseSurface", [=] { return !EngEraseSurface(o.pso, &rect, 0); }},
        {"EngUnlockSurface", [=] { EngUnlockSurface(o.pso); return true; }},
        {"EngAlphaBlend destination",
         [=] { return !EngAlphaBlend(o.pso, live_pso, nullptr, nullptr, &rect, &rect, &blend); }},
        {"EngAlphaBlend source",
         [=] { return !EngAlphaBlend(live_pso, o.pso, nullptr, nullptr, &rect, &rect, &blend); }},
        {"EngDeletePalette", [=] { return !EngDeletePalette(o.hpal); }},
        {"PATHOBJ_bEnum",
         [=] {
             PATHOBJ_vEnumStart(o.ppo);
             // The count is preset to 1, so the check can tell that a refusal reset it to 0.
             PATHDATA pd{1, 1, nullptr};
             return !PATHOBJ_bEnum(o.ppo, &pd) && pd.count == 0;
         }},
        {"PATHOBJ_vGetBounds",
         [=] {
             // The bounds are preset to non-zero values. The OR is zero only if a refusal cleared
             // all four fields.
             RECTFX bounds{1, 2, 3, 4};
             PATHOBJ_vGetBounds(o.ppo, &bounds);
             return (bounds.xLeft | bounds.yTop | bounds.xRight | bounds.yBottom) == 0;
         }},
        {"EngDeletePath", [=] { EngDeletePath(o.ppo); return true; }},
        {"CLIPOBJ_cEnumStart", [=] { return CLIPOBJ_cEnumStart(o.pco, TRUE, CT_RECTANGLES, CD_ANY, 0) == 0; }},
        {"CLIPOBJ_bEnum",
         [=] {
             // The 9 must survive, showing that nothing was written into the buffer.
             ULONG buffer[5] = {9};
             return !CLIPOBJ_bEnum(o.pco, sizeof buffer, buffer) && buffer[0] == 9;
         }},
        {"CLIPOBJ_ppoGetPath", [=] { return CLIPOBJ_ppoGetPath(o.pco) == nullptr; }},
        {"BRUSHOBJ_ulGetBrushColor", [=] { return BRUSHOBJ_ulGetBrushColor(o.pbo) == 0xFFFFFFFFu; }},
        {"STROBJ_bEnum",
         [=] {
             STROBJ_vEnumStart(o.pstro);
             // The count is preset to 7 and must come back as 0, with no glyph array handed out.
             ULONG count = 7;
             GLYPHPOS* glyphs = nullptr;
             return !STROBJ_bEnum(o.pstro, &count, &glyphs) && count == 0 && !glyphs;
         }},
        {"FONTOBJ_pifi", [=] { return FONTOBJ_pifi(o.pfo) == nullptr; }},
        {"FONTOBJ_pxoGetXform", [=] { return FONTOBJ_pxoGetXform(o.pfo) == nullptr; }},
        {"FONTOBJ_cGetGlyphs",
         [=] {
             // Glyph 1 exists in real faces, so only the font argument can be the cause of a
             // refusal.
             HGLYPH glyph = 1;
             PVOID data = nullptr;
             return FONTOBJ_cGetGlyphs(o.pfo, FO_PATHOBJ, 1, &glyph, &data) == 0 && !data;
         }},
        {"XFORMOBJ_iGetXform", [=] { return XFORMOBJ_iGetXform(o.pxo, nullptr) == DDI_ERROR; }},
        {"XFORMOBJ_bApplyXform",
         [=] {
             // One point serves as both input and output. A refusal must report failure.
             POINTL point{1, 1};
             return !XFORMOBJ_bApplyXform(o.pxo, XF_LTOL, 1, &point, &point);
         }},
        {"AddGlyphOutline", [=] { return !AddGlyphOutline(o.pfo, 1, PathBuilder(), 0); }},
        {"DeleteBandSurface", [=] { return !DeleteBandSurface(o.pso); }},
        {"DeleteDevice", [=] { return !DeleteDevice(o.hdev); }},
        {"DeletePathObj", [=] { return !DeletePathObj(o.ppo); }},
        {"DeleteClipObj", [=] { return !DeleteClipObj(o.pco); }},
        {"DeleteBrushObj", [=] { return !DeleteBrushObj(o.pbo); }},
        {"DeleteStrObj", [=] { return !DeleteStrObj(o.pstro); }},
        {"DeleteFontObj", [=] { return !DeleteFontObj(o.pfo); }},
        {"DeleteXformObj", [=] { return !DeleteXformObj(o.pxo); }},
    };
}

// Runs every check, and a failure names the service.
void ExpectAllRefused(const Objects& objects, const Live& live)
{
    for (const Check& check : Checks(objects, live))
        EXPECT_TRUE(check.refused()) << check.what;
}

}  // namespace

TEST(EngineForeignPointers, ObjectsTheEngineDidNotMakeAreRefused)
{
    Live live;
    // Stack objects that the engine never made. The brush's colour is non-zero, so a call that
    // read it would return 0x123456 instead of 0xFFFFFFFF.
    SURFOBJ surface{};
    PATHOBJ path{};
    CLIPOBJ clip{};
    clip.iDComplexity = DC_COMPLEX;
    BRUSHOBJ brush{0x123456, nullptr, 0};
    STROBJ string{};
    FONTOBJ font{};
    XFORMOBJ xform{};
    // The handles are made-up integers, so no engine table holds them.
    Objects foreign{&surface,
                    reinterpret_cast<HSURF>(&surface),
                    reinterpret_cast<HPALETTE>(static_cast<ULONG_PTR>(0x7FFF0000)),
                    reinterpret_cast<HDEV>(static_cast<ULONG_PTR>(0x4321)),
                    &path,
                    &clip,
                    &brush,
                    &string,
                    &font,
                    &xform};
    ExpectAllRefused(foreign, live);
    // Every service must also refuse nulls.
    ExpectAllRefused(Objects{}, live);  // null everywhere
}

TEST(EngineForeignPointers, FreedObjectsAreRefused)
{
    using namespace winplat::engine;
    Live live;
    Objects freed{};
    freed.hdev = CreateDevice(nullptr);
    freed.pso = CreateBandSurface(freed.hdev, SIZEL{1, 1}, BMF_32BPP, 0, nullptr, 0);
    // The surface handle is read while the surface still exists.
    freed.hsurf = freed.pso->hsurf;
    freed.hpal = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    PathBuilder path;
    path.MoveTo(POINTFIX{0, 0});
    freed.ppo = path.Create();
    freed.pco = CreateRectClip(RECTL{0, 0, 5, 5});
    freed.pbo = CreateSolidBrushObj(RGB(1, 2, 3));
    GLYPHPOS glyph{1, nullptr, POINTL{0, 0}};
    freed.pstro = CreateStrObj(&glyph, 1, u"a", RECTL{0, 0, 1, 1}, 0);
    freed.pfo = CreateFontObj(FontDescription{});
    freed.pxo = CreateXformObj(XFORML{1, 0, 0, 1, 0, 0});
    // Each delete succeeds once. After that, every pointer names freed storage.
    ASSERT_TRUE(DeleteBandSurface(freed.pso));
    ASSERT_TRUE(DeleteDevice(freed.hdev));
    ASSERT_TRUE(EngDeletePalette(freed.hpal));
    ASSERT_TRUE(DeletePathObj(freed.ppo));
    ASSERT_TRUE(DeleteClipObj(freed.pco));
    ASSERT_TRUE(DeleteBrushObj(freed.pbo));
    ASSERT_TRUE(DeleteStrObj(freed.pstro));
    ASSERT_TRUE(DeleteFontObj(freed.pfo));
    ASSERT_TRUE(DeleteXformObj(freed.pxo));
    // Every service must refuse each freed object.
    ExpectAllRefused(freed, live);
}

TEST(EngineForeignPointers, ObjectsOfAnotherKindAreRefused)
{
    using namespace winplat::engine;
    Live live;
    BRUSHOBJ* pbo = CreateSolidBrushObj(RGB(1, 2, 3));
    XFORMOBJ* pxo = CreateXformObj(XFORML{1, 0, 0, 1, 0, 0});
    HPALETTE hpal = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    // Each live object handed in where another kind is expected.
    Objects mixed{reinterpret_cast<SURFOBJ*>(pbo),   reinterpret_cast<HSURF>(hpal),
                  reinterpret_cast<HPALETTE>(live.hdev), reinterpret_cast<HDEV>(live.pso->hsurf),
                  reinterpret_cast<PATHOBJ*>(pbo),   reinterpret_cast<CLIPOBJ*>(pxo),
                  reinterpret_cast<BRUSHOBJ*>(pxo),  reinterpret_cast<STROBJ*>(pbo),
                  reinterpret_cast<FONTOBJ*>(pxo),   reinterpret_cast<XFORMOBJ*>(pbo)};
    ExpectAllRefused(mixed, live);
    // Nothing was freed by the refused calls.
    EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(pbo), RGB(1, 2, 3));
    EXPECT_EQ(XFORMOBJ_iGetXform(pxo, nullptr), GX_IDENTITY);
    // Each object is deleted exactly once, and that delete succeeds.
    EXPECT_TRUE(EngDeletePalette(hpal));
    EXPECT_TRUE(DeleteBrushObj(pbo));
    EXPECT_TRUE(DeleteXformObj(pxo));
}
