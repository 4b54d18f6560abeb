// The 30 hooks of the loaded vellumdrv, called as GDI calls them through
// the Unidrv stand-in: each reaches Unidrv's own function with its
// arguments unaltered and returns Unidrv's answer (the recording drawing
// hooks answer TRUE whatever it was); without a per-device
// object, or without a device, each fails cleanly and reaches nothing.
#include <gtest/gtest.h>

#include <functional>

#include "host/unidrv/UnidrvDdi.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/engine_build.h"

namespace {

// The arguments of every call: engine objects where Unidrv's own functions
// read them, distinct values elsewhere.
struct HookArgs {
    // The pointer and handle fields stay null until SetUp fills them from the loaded device; a
    // default HookArgs keeps them null.
    SURFOBJ* pso = nullptr;
    DHPDEV dhpdev = nullptr;
    CLIPOBJ* clip = nullptr;
    BRUSHOBJ* brush = nullptr;
    PATHOBJ* path = nullptr;
    // These values are distinct so that a changed or swapped argument shows up when the two logged
    // argument lists are compared.
    RECTL rects[2] = {{3, 4, 50, 60}, {7, 8, 90, 95}};
    POINTL points[3] = {{4, 4}, {5, 6}, {7, 9}};
    POINTFIX fix[3] = {{16, 32}, {160, 32}, {16, 320}};
    LINEATTRS line = winplat::engine::CosmeticLineAttrs();
    ULONG word = 0;
    HGLYPH glyphs[2] = {3, 4};
    ULONG_PTR id = 0;
    WCHAR docName[8] = u"Hooks";
    BYTE buffer[64] = {};
};

struct HookCase {
    // index is the DDI index, and it selects this hook's entries in the call log.
    ULONG index;
    // Whether the hook passes the call on to Unidrv. Every hook does until
    // the job lifecycle takes the page and document calls over, except the
    // device-support query, which answers FALSE itself.
    bool forwarded;
    // What the hook answers when it cannot reach Unidrv.
    LONG_PTR failure;
    // call makes the GDI-side call through the router with the given arguments.
    std::function<void(UnidrvDdiRouter&, HookArgs&)> call;
};

// This converts 0xFFFFFFFF, so where LONG_PTR is 64 bits the value is positive and differs from
// the -1 expected of QueryFontData.
constexpr LONG_PTR kError = static_cast<LONG_PTR>(0xFFFFFFFFu);

std::vector<HookCase> AllHooks()
{
    // The failure values differ by hook: 0 for DitherColor, QueryFont and QueryFontTree;
    // FO_HGLYPHS for GetGlyphMode; -1 for QueryFontData; kError for FontManagement and Escape;
    // FALSE for the rest.
    return {
        {INDEX_DrvAlphaBlend, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.AlphaBlend(a.pso, a.pso, a.clip, nullptr, &a.rects[0], &a.rects[1], nullptr); }},
        {INDEX_DrvBitBlt, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.BitBlt(a.pso, nullptr, nullptr, a.clip, nullptr, &a.rects[0], &a.points[1], nullptr, a.brush,
                      &a.points[0], 0x5A5A);
         }},
        {INDEX_DrvCopyBits, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.CopyBits(a.pso, a.pso, a.clip, nullptr, &a.rects[1], &a.points[2]); }},
        {INDEX_DrvDitherColor, true, 0,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.DitherColor(a.dhpdev, 0, 0x00A0B0C0, &a.word); }},
        {INDEX_DrvFillPath, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.FillPath(a.pso, a.path, a.clip, a.brush, &a.points[1], 0x0606, FP_ALTERNATEMODE); }},
        {INDEX_DrvFontManagement, true, kError,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.FontManagement(a.pso, nullptr, 3, 8, a.buffer, 16, a.buffer + 16); }},
        {INDEX_DrvGetGlyphMode, true, FO_HGLYPHS,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.GetGlyphMode(a.dhpdev, nullptr); }},
        {INDEX_DrvGradientFill, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.GradientFill(a.pso, a.clip, nullptr, nullptr, 0, nullptr, 0, &a.rects[1], &a.points[0], 2);
         }},
        {INDEX_DrvLineTo, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.LineTo(a.pso, a.clip, a.brush, -3, 7, 120, 9, &a.rects[0], 0x0606); }},
        {INDEX_DrvPaint, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.Paint(a.pso, a.clip, a.brush, &a.points[2], 0x0606); }},
        {INDEX_DrvPlgBlt, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.PlgBlt(a.pso, a.pso, nullptr, a.clip, nullptr, nullptr, &a.points[0], a.fix, &a.rects[1], &a.points[2], 4);
         }},
        {INDEX_DrvQueryAdvanceWidths, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.QueryAdvanceWidths(a.dhpdev, nullptr, 2, a.glyphs, a.buffer, 2); }},
        {INDEX_DrvQueryFont, true, 0, [](UnidrvDdiRouter& r, HookArgs& a) { r.QueryFont(a.dhpdev, 5, 1, &a.id); }},
        {INDEX_DrvQueryFontData, true, -1,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.QueryFontData(a.dhpdev, nullptr, 1, 9, nullptr, a.buffer, 32); }},
        {INDEX_DrvQueryFontTree, true, 0,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.QueryFontTree(a.dhpdev, 5, 1, 2, &a.id); }},
        {INDEX_DrvRealizeBrush, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.RealizeBrush(a.brush, a.pso, a.pso, nullptr, nullptr, 2); }},
        {INDEX_DrvStretchBlt, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.StretchBlt(a.pso, a.pso, nullptr, a.clip, nullptr, nullptr, &a.points[1], &a.rects[1], &a.rects[0],
                          nullptr, 4);
         }},
        {INDEX_DrvStretchBltROP, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.StretchBltROP(a.pso, a.pso, nullptr, a.clip, nullptr, nullptr, &a.points[1], &a.rects[1], &a.rects[0],
                             nullptr, 4, a.brush, 0x6666);
         }},
        {INDEX_DrvStrokeAndFillPath, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.StrokeAndFillPath(a.pso, a.path, a.clip, nullptr, a.brush, &a.line, a.brush, &a.points[1], 0x0606,
                                 FP_WINDINGMODE);
         }},
        {INDEX_DrvStrokePath, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.StrokePath(a.pso, a.path, a.clip, nullptr, a.brush, &a.points[1], &a.line, 0x0606);
         }},
        // A run of one glyph in a font: outside a PDF job nothing records it
        // and Unidrv renders it. (A run without font or glyphs is dropped.)
        {INDEX_DrvTextOut, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             GLYPHPOS glyph = {1, nullptr, {10, 20}};
             // The run and the font are created and deleted inside the call, so each call of this
             // hook stands alone.
             STROBJ* run = winplat::engine::CreateStrObj(&glyph, 1, u"x", RECTL{10, 5, 20, 25}, 0);
             FONTOBJ* font = winplat::engine::CreateFontObj(winplat::engine::FontDescription{});
             r.TextOut(a.pso, run, font, a.clip, nullptr, &a.rects[1], a.brush, a.brush, &a.points[2], 0x0606);
             winplat::engine::DeleteFontObj(font);
             winplat::engine::DeleteStrObj(run);
         }},
        {INDEX_DrvTransparentBlt, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.TransparentBlt(a.pso, a.pso, a.clip, nullptr, &a.rects[1], &a.rects[0], 0x00FF00, 0);
         }},
        {INDEX_DrvStartDoc, true, FALSE, [](UnidrvDdiRouter& r, HookArgs& a) { r.StartDoc(a.pso, a.docName, 17); }},
        {INDEX_DrvEndDoc, true, FALSE, [](UnidrvDdiRouter& r, HookArgs& a) { r.EndDoc(a.pso, 0); }},
        {INDEX_DrvStartPage, true, FALSE, [](UnidrvDdiRouter& r, HookArgs& a) { r.StartPage(a.pso); }},
        {INDEX_DrvSendPage, false, FALSE, [](UnidrvDdiRouter& r, HookArgs& a) { r.SendPage(a.pso); }},
        {INDEX_DrvStartBanding, true, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.StartBanding(a.pso, &a.points[0]); }},
        {INDEX_DrvNextBand, true, FALSE, [](UnidrvDdiRouter& r, HookArgs& a) { r.NextBand(a.pso, &a.points[0]); }},
        {INDEX_DrvEscape, true, kError,
         [](UnidrvDdiRouter& r, HookArgs& a) { r.Escape(a.pso, 8, 4, a.buffer, 8, a.buffer + 8); }},
        {INDEX_DrvQueryDeviceSupport, false, FALSE,
         [](UnidrvDdiRouter& r, HookArgs& a) {
             r.QueryDeviceSupport(a.pso, nullptr, nullptr, 2, 4, a.buffer, 16, a.buffer + 16);
         }},
    };
}

class HookTable : public testing::Test
{
protected:
    void SetUp() override
    {
        // If the host fails to load, the assertion stops SetUp and prints the host's error text.
        ASSERT_EQ(host_.Load(vtest::RenderOptions()), S_OK) << host_.GetErrorText();
        UnidrvDevice& device = host_.GetDevice();
        args_.pso = device.GetPageSurface();
        args_.dhpdev = device.GetDhpdev();
        args_.clip = winplat::engine::CreateRectClip(RECTL{3, 4, 50, 60});
        args_.brush = winplat::engine::CreateSolidBrushObj(0x00112233);
        // The path is built from a rectangle program and is deleted in TearDown along with the
        // clip and the brush.
        args_.path = UnidrvPageProgram::RectanglePath(RECTL{5, 6, 40, 45}).Create();
    }
    void TearDown() override
    {
        winplat::engine::DeleteClipObj(args_.clip);
        winplat::engine::DeleteBrushObj(args_.brush);
        winplat::engine::DeletePathObj(args_.path);
    }

    // Makes the call and answers the Gdi entry; *unidrv receives Unidrv's
    // own entries of the index.
    UnidrvCall Call(const HookCase& hook, HookArgs& args, std::vector<UnidrvCall>* unidrv)
    {
        // The log is cleared first, so the lookups below see only this call's entries.
        host_.GetCallLog().Clear();
        hook.call(host_.GetDevice().GetRouter(), args);
        std::vector<UnidrvCall> gdi = host_.GetCallLog().Find(UnidrvCaller::Gdi, hook.index);
        *unidrv = host_.GetCallLog().Find(UnidrvCaller::Unidrv, hook.index);
        // Exactly one GDI entry is expected. When there is none, a default call is returned so the
        // loop carries on and reports through its other expectations.
        EXPECT_EQ(gdi.size(), 1u);
        return gdi.empty() ? UnidrvCall{} : gdi[0];
    }

    UnidrvHost host_;
    HookArgs args_;
};

TEST_F(HookTable, EveryHookPassesItsCallToUnidrvUnalteredAndReturnsItsAnswer)
{
    std::vector<HookCase> hooks = AllHooks();
    ASSERT_EQ(hooks.size(), 30u);
    for (const HookCase& hook : hooks) {
        SCOPED_TRACE(UnidrvDdi::GetName(hook.index));
        std::vector<UnidrvCall> unidrv;
        UnidrvCall gdi = Call(hook, args_, &unidrv);
        // hooked shows that the GDI call went through the plug-in's hook rather than straight to
        // Unidrv.
        EXPECT_TRUE(gdi.hooked);
        if (!hook.forwarded) {
            // A hook that answers for itself must leave no Unidrv entry.
            EXPECT_TRUE(unidrv.empty());
            continue;
        }
        ASSERT_EQ(unidrv.size(), 1u);
        // The arguments that reach Unidrv must equal, field for field, those that GDI passed.
        EXPECT_EQ(unidrv[0].args, gdi.args);
        // The drawing hooks that record answer TRUE whatever Unidrv answered.
        static const ULONG kAnswersTrue[] = {INDEX_DrvAlphaBlend,  INDEX_DrvBitBlt,        INDEX_DrvPlgBlt,
                                             INDEX_DrvStretchBlt,  INDEX_DrvStretchBltROP, INDEX_DrvStrokePath,
                                             INDEX_DrvStrokeAndFillPath, INDEX_DrvLineTo};
        // A linear search of the recording hooks decides the expected answer: TRUE for them,
        // Unidrv's own result for every other hook.
        bool answersTrue = false;
        for (ULONG index : kAnswersTrue)
            answersTrue = answersTrue || index == hook.index;
        EXPECT_EQ(gdi.result, answersTrue ? TRUE : unidrv[0].result);
    }
}

TEST_F(HookTable, WithoutAPerDeviceObjectEveryHookFailsAndReachesNothing)
{
    // Clearing pdevOEM makes the device look as if it had no per-device object. Every check in the
    // loop is an EXPECT, so the pointer is always restored at the end.
    DEVOBJ* devobj = host_.GetDevice().GetDevObj();
    PDEVOEM pdev = devobj->pdevOEM;
    ASSERT_NE(pdev, nullptr);
    devobj->pdevOEM = nullptr;
    HookArgs noDevice;  // null surfaces and DHPDEV
    for (const HookCase& hook : AllHooks()) {
        SCOPED_TRACE(UnidrvDdi::GetName(hook.index));
        std::vector<UnidrvCall> unidrv;
        // Each hook is called twice: once with the real device's arguments and once with all-null
        // ones, and both calls must give its failure value.
        EXPECT_EQ(Call(hook, args_, &unidrv).result, hook.failure);
        EXPECT_TRUE(unidrv.empty());
        EXPECT_EQ(Call(hook, noDevice, &unidrv).result, hook.failure) << "without a device";
        EXPECT_TRUE(unidrv.empty());
    }
    devobj->pdevOEM = pdev;
}

TEST_F(HookTable, AHookFailsWhenUnidrvHasNoFunctionOfItsIndex)
{
    OemPdev* pdev = vtest::PdevOf(host_);
    ASSERT_NE(pdev, nullptr);
    // Removing Unidrv's function for Paint and Escape must make those two hooks answer FALSE and
    // kError, respectively, without logging a Unidrv entry.
    pdev->SetUnidrvHook(INDEX_DrvPaint, nullptr);
    pdev->SetUnidrvHook(INDEX_DrvEscape, nullptr);
    for (const HookCase& hook : AllHooks()) {
        if (hook.index != INDEX_DrvPaint && hook.index != INDEX_DrvEscape)
            continue;
        std::vector<UnidrvCall> unidrv;
        EXPECT_EQ(Call(hook, args_, &unidrv).result, hook.failure);
        EXPECT_TRUE(unidrv.empty());
    }
}

TEST_F(HookTable, TheBandTopStartsAtEachPageAndMovesDownByTheBandSurface)
{
    OemPdev* pdev = vtest::PdevOf(host_);
    ASSERT_NE(pdev, nullptr);
    // A document is started first so that the page and band calls come inside a job.
    host_.StartDoc(u"Bands", 1);
    UnidrvDdiRouter& router = host_.GetDevice().GetRouter();
    // Presetting 55 shows that StartPage resets the band top to 0.
    pdev->SetBandTop(55);
    ASSERT_TRUE(router.StartPage(args_.pso));
    EXPECT_EQ(pdev->GetBandTop(), 0);
    POINTL origin{};
    ASSERT_TRUE(router.StartBanding(args_.pso, &origin));
    EXPECT_EQ(pdev->GetBandTop(), 0);
    std::vector<LONG> tops;
    // The loop ends when NextBand fails or reports a negative origin. Here two bands push 100 and
    // 200, and the call that ends the loop still moves the top on, to 300.
    while (router.NextBand(args_.pso, &origin) && origin.y >= 0)
        tops.push_back(pdev->GetBandTop());
    // The page surface is 100 rows high, so the top moves on by 100 after
    // every band; Unidrv's own origin agrees for every band it reports.
    EXPECT_EQ(tops, (std::vector<LONG>{100, 200}));
    EXPECT_EQ(pdev->GetBandTop(), 300);
    host_.EndDoc();
}

}  // namespace
