// Routing of the 30 hookable DDI functions: a hooked index reaches the
// plug-in's hook, which reaches Unidrv's own function with the arguments
// unaltered; an index the plug-in does not hook goes straight to Unidrv.
#include <gtest/gtest.h>

#include <functional>

#include "host/unidrv/UnidrvDdi.h"
#include "tests/unidrv/host_fixture.h"
#include "winplat/engine_build.h"

namespace {

using winplat::engine::PathBuilder;

// Distinct arguments for every call, engine objects where Unidrv's own
// functions read them.
struct CallArgs {
    // These five pointers have no initializer; the test fills them from the loaded device and from
    // engine-created objects before the first call, and each call passes null for any other object
    // parameter.
    SURFOBJ* pso;
    DHPDEV dhpdev;
    CLIPOBJ* clip;
    BRUSHOBJ* brush;
    PATHOBJ* path;
    // Calls that take two rectangles or several points pass different elements, so a swapped
    // argument would show up as a different value in the call log.
    RECTL rects[2] = {{1, 2, 30, 40}, {5, 6, 70, 80}};
    POINTL points[3] = {{1, 1}, {2, 2}, {3, 3}};
    LINEATTRS line = winplat::engine::CosmeticLineAttrs();
    // word receives DitherColor's output; buffer serves the font, escape and device-support calls,
    // which pass its start and sometimes offset 8 with sizes that stay within its 64 bytes.
    ULONG word = 0;
    BYTE buffer[64] = {};
};

// One hookable DDI index paired with a lambda that makes the matching router call, so the test can
// loop over every function with the same checks.
struct RoutedCall {
    ULONG index;
    std::function<void(UnidrvDdiRouter&, CallArgs&)> call;
};

// Holds one entry per hookable function, in no required order; the test checks the count against
// UnidrvDdi::GetHookableIndices(), so a newly hookable index needs an entry here as well.
std::vector<RoutedCall> AllCalls()
{
    return {
        {INDEX_DrvAlphaBlend,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             // Source and destination are the same page surface; rects[0] is the destination
             // rectangle and rects[1] the source.
             r.AlphaBlend(a.pso, a.pso, a.clip, nullptr, &a.rects[0], &a.rects[1], nullptr);
         }},
        {INDEX_DrvBitBlt,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.BitBlt(a.pso, nullptr, nullptr, a.clip, nullptr, &a.rects[0], nullptr, nullptr, a.brush, &a.points[0],
                      0xF0F0);
         }},
        {INDEX_DrvCopyBits,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.CopyBits(a.pso, a.pso, a.clip, nullptr, &a.rects[0], &a.points[1]);
         }},
        {INDEX_DrvDitherColor, [](UnidrvDdiRouter& r, CallArgs& a) { r.DitherColor(a.dhpdev, 2, 0x123456, &a.word); }},
        {INDEX_DrvFillPath,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.FillPath(a.pso, a.path, a.clip, a.brush, &a.points[0], 0x0D0D, FP_WINDINGMODE);
         }},
        {INDEX_DrvFontManagement,
         [](UnidrvDdiRouter& r, CallArgs& a) { r.FontManagement(a.pso, nullptr, 7, 4, a.buffer, 8, a.buffer + 8); }},
        {INDEX_DrvGetGlyphMode, [](UnidrvDdiRouter& r, CallArgs& a) { r.GetGlyphMode(a.dhpdev, nullptr); }},
        {INDEX_DrvGradientFill,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.GradientFill(a.pso, a.clip, nullptr, nullptr, 0, nullptr, 0, &a.rects[0], &a.points[2], 1);
         }},
        {INDEX_DrvLineTo,
         [](UnidrvDdiRouter& r, CallArgs& a) { r.LineTo(a.pso, a.clip, a.brush, 1, -2, 300, 4, &a.rects[1], 0x0D0D); }},
        {INDEX_DrvPaint, [](UnidrvDdiRouter& r, CallArgs& a) { r.Paint(a.pso, a.clip, a.brush, &a.points[0], 0x0D0D); }},
        {INDEX_DrvPlgBlt,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.PlgBlt(a.pso, a.pso, nullptr, a.clip, nullptr, nullptr, &a.points[0], nullptr, &a.rects[0],
                      &a.points[1], 3);
         }},
        {INDEX_DrvQueryAdvanceWidths,
         [](UnidrvDdiRouter& r, CallArgs& a) { r.QueryAdvanceWidths(a.dhpdev, nullptr, 1, nullptr, a.buffer, 5); }},
        {INDEX_DrvQueryFont, [](UnidrvDdiRouter& r, CallArgs& a) { r.QueryFont(a.dhpdev, 9, 2, nullptr); }},
        {INDEX_DrvQueryFontData,
         [](UnidrvDdiRouter& r, CallArgs& a) { r.QueryFontData(a.dhpdev, nullptr, 2, 77, nullptr, a.buffer, 64); }},
        {INDEX_DrvQueryFontTree, [](UnidrvDdiRouter& r, CallArgs& a) { r.QueryFontTree(a.dhpdev, 9, 2, 1, nullptr); }},
        {INDEX_DrvRealizeBrush,
         [](UnidrvDdiRouter& r, CallArgs& a) { r.RealizeBrush(a.brush, a.pso, nullptr, nullptr, nullptr, 4); }},
        {INDEX_DrvStretchBlt,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.StretchBlt(a.pso, a.pso, nullptr, a.clip, nullptr, nullptr, &a.points[0], &a.rects[0], &a.rects[1],
                          nullptr, 3);
         }},
        {INDEX_DrvStretchBltROP,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.StretchBltROP(a.pso, a.pso, nullptr, a.clip, nullptr, nullptr, &a.points[0], &a.rects[0],
                             &a.rects[1], nullptr, 3, a.brush, 0xCCCC);
         }},
        {INDEX_DrvStrokeAndFillPath,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.StrokeAndFillPath(a.pso, a.path, a.clip, nullptr, a.brush, &a.line, a.brush, &a.points[0], 0x0D0D,
                                 FP_ALTERNATEMODE);
         }},
        {INDEX_DrvStrokePath,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.StrokePath(a.pso, a.path, a.clip, nullptr, a.brush, &a.points[0], &a.line, 0x0D0D);
         }},
        {INDEX_DrvTextOut,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.TextOut(a.pso, nullptr, nullptr, a.clip, nullptr, &a.rects[0], a.brush, a.brush, &a.points[0], 0x0D0D);
         }},
        {INDEX_DrvTransparentBlt,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.TransparentBlt(a.pso, a.pso, a.clip, nullptr, &a.rects[0], &a.rects[1], 0xFFFFFF, 0);
         }},
        {INDEX_DrvStartDoc, [](UnidrvDdiRouter& r, CallArgs& a) { r.StartDoc(a.pso, nullptr, 42); }},
        {INDEX_DrvEndDoc, [](UnidrvDdiRouter& r, CallArgs& a) { r.EndDoc(a.pso, ED_ABORTDOC); }},
        {INDEX_DrvStartPage, [](UnidrvDdiRouter& r, CallArgs& a) { r.StartPage(a.pso); }},
        {INDEX_DrvSendPage, [](UnidrvDdiRouter& r, CallArgs& a) { r.SendPage(a.pso); }},
        {INDEX_DrvStartBanding, [](UnidrvDdiRouter& r, CallArgs& a) { r.StartBanding(a.pso, &a.points[2]); }},
        {INDEX_DrvNextBand, [](UnidrvDdiRouter& r, CallArgs& a) { r.NextBand(a.pso, &a.points[2]); }},
        {INDEX_DrvEscape, [](UnidrvDdiRouter& r, CallArgs& a) { r.Escape(a.pso, 4115, 4, a.buffer, 16, a.buffer); }},
        {INDEX_DrvQueryDeviceSupport,
         [](UnidrvDdiRouter& r, CallArgs& a) {
             r.QueryDeviceSupport(a.pso, nullptr, nullptr, 1, 4, a.buffer, 8, a.buffer + 8);
         }},
    };
}

// hookAll makes the plug-in hook every index and the hooked list is then not consulted; otherwise
// only the listed indices are hooked. name labels the case in output and in the test name.
struct RoutingCase {
    const char* name;
    bool hookAll;
    std::vector<ULONG> hooked;
};

// Lets gtest print the case by its name rather than as raw bytes.
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class UnidrvRouting : public testing::TestWithParam<RoutingCase>
{
};

TEST_P(UnidrvRouting, EveryIndexReachesUnidrvWithItsArgumentsThroughTheHookWhenThereIsOne)
{
    const RoutingCase& c = GetParam();
    TestPluginState state;
    vtest::TestPluginHold hold(&state);
    ASSERT_TRUE(hold.IsValid());
    // The plug-in's choice of hooks goes into the shared state before the host loads it.
    state.hookAll = c.hookAll;
    state.hooked = c.hooked;
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::TestPluginOptions()), S_OK) << host.GetErrorText();
    UnidrvDevice& device = host.GetDevice();
    UnidrvDdiRouter& router = device.GetRouter();

    CallArgs args;
    args.pso = device.GetPageSurface();
    args.dhpdev = device.GetDhpdev();
    // The clip, brush and path are real engine objects because Unidrv's own functions read them;
    // they are freed after the loop.
    args.clip = winplat::engine::CreateRectClip(RECTL{1, 2, 30, 40});
    args.brush = winplat::engine::CreateSolidBrushObj(0x00030201);
    args.path = UnidrvPageProgram::RectanglePath(RECTL{2, 3, 20, 30}).Create();

    std::vector<RoutedCall> calls = AllCalls();
    // Only the count is compared, so AllCalls() must keep one entry for each hookable index.
    ASSERT_EQ(calls.size(), UnidrvDdi::GetHookableIndices().size());
    for (const RoutedCall& routed : calls) {
        SCOPED_TRACE(UnidrvDdi::GetName(routed.index));
        // Expected routing: hooked if the case hooks everything or lists this index. Example: in
        // SomeHooked, DrvBitBlt is hooked and DrvPaint is not.
        bool hooked = c.hookAll || std::find(c.hooked.begin(), c.hooked.end(), routed.index) != c.hooked.end();
        EXPECT_EQ(router.IsHooked(routed.index), hooked);
        // Clearing the log and the hook records before each call means the lookups below see only
        // this call.
        host.GetCallLog().Clear();
        state.hooks.clear();

        routed.call(router, args);

        // Whatever the route, the log must hold exactly one entry for the call coming in through
        // the router and exactly one for Unidrv's own function, reached either directly or through
        // the hook.
        std::vector<UnidrvCall> gdi = host.GetCallLog().Find(UnidrvCaller::Gdi, routed.index);
        std::vector<UnidrvCall> own = host.GetCallLog().Find(UnidrvCaller::Unidrv, routed.index);
        ASSERT_EQ(gdi.size(), 1u);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(gdi[0].hooked, hooked);
        EXPECT_EQ(own[0].args, gdi[0].args);      // unaltered on the way
        EXPECT_EQ(own[0].result, gdi[0].result);  // and on the way back
        // A hooked call must pass through the plug-in's hook once, with the same index and the
        // arguments the router received.
        if (hooked) {
            ASSERT_EQ(state.hooks.size(), 1u);
            EXPECT_EQ(state.hooks[0].index, routed.index);
            EXPECT_EQ(state.hooks[0].args, gdi[0].args);
        } else {
            // An unhooked index must bypass the plug-in entirely, its route being Unidrv's own
            // entry point.
            EXPECT_TRUE(state.hooks.empty());
            EXPECT_EQ(router.GetRoute(routed.index), UnidrvDdi::GetOwnEntry(routed.index));
        }
    }
    // The engine objects created above are released here.
    winplat::engine::DeleteClipObj(args.clip);
    winplat::engine::DeleteBrushObj(args.brush);
    winplat::engine::DeletePathObj(args.path);
}

// Three tables: every index hooked, six hooked from different groups (drawing, document, banding,
// font, brush), and none. The name generator uses each case's name, so names must stay unique and
// valid as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Tables, UnidrvRouting,
    testing::Values(RoutingCase{"AllHooked", true, {}},
                    RoutingCase{"SomeHooked",
                                false,
                                {INDEX_DrvBitBlt, INDEX_DrvFillPath, INDEX_DrvStartDoc, INDEX_DrvNextBand,
                                 INDEX_DrvQueryFont, INDEX_DrvRealizeBrush}},
                    RoutingCase{"NoneHooked", false, {}}),
    [](const testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

// Four entries are installed: a function that cannot be hooked, a null function, an index out of
// range, and DrvPaint given BitBlt's own entry. Only the first three are rejected, one message
// each, naming the entry's position and the function, or Drv#200 for an unknown index; a non-null
// function for a hookable index is accepted whatever it points to.
TEST(UnidrvRoutingTable, EntriesThatCannotBeHookedAreIgnoredAndLogged)
{
    UnidrvCallLog log;
    UnidrvDdiRouter router(&log);
    // Any non-null function serves for the rejected entries; Paint's own entry is used here.
    PFN hook = UnidrvDdi::GetOwnEntry(INDEX_DrvPaint);
    DRVFN entries[] = {{INDEX_DrvEnableSurface, hook}, {INDEX_DrvBitBlt, nullptr}, {200, hook},
                       {INDEX_DrvPaint, UnidrvDdi::GetOwnEntry(INDEX_DrvBitBlt)}};
    std::vector<std::string> ignored;
    router.InstallHooks(DRVENABLEDATA{0x30100, 4, entries}, &ignored);
    EXPECT_EQ(ignored, (std::vector<std::string>{"entry 0: DrvEnableSurface cannot be hooked",
                                                 "entry 1: DrvBitBlt has no function",
                                                 "entry 2: Drv#200 cannot be hooked"}));
    EXPECT_FALSE(router.IsHooked(INDEX_DrvEnableSurface));
    EXPECT_FALSE(router.IsHooked(INDEX_DrvBitBlt));
    // The rejected null entry leaves DrvBitBlt routed straight to Unidrv's own function.
    EXPECT_EQ(router.GetRoute(INDEX_DrvBitBlt), UnidrvDdi::GetOwnEntry(INDEX_DrvBitBlt));
    EXPECT_TRUE(router.IsHooked(INDEX_DrvPaint));
    // An index that cannot be hooked has no route at all, not Unidrv's entry.
    EXPECT_EQ(router.GetRoute(INDEX_DrvEnableSurface), nullptr);
    // Reset removes the installed hooks, so DrvPaint is unhooked again.
    router.Reset();
    EXPECT_FALSE(router.IsHooked(INDEX_DrvPaint));
}

TEST(UnidrvRoutingTable, UnidrvsOwnFunctionsRefuseAForeignDevice)
{
    // A surface that is not of a device of the stand-in: nothing is touched
    // and the call fails.
    SURFOBJ foreign{};
    // A zeroed block used as the device handle, so the surface points at a device the host never
    // created.
    DWORD junk[16] = {};
    foreign.dhpdev = reinterpret_cast<DHPDEV>(junk);
    // The routing table's generic entry is converted to the function's own signature before it can
    // be called.
    auto startPage = reinterpret_cast<PFN_DrvStartPage>(
        reinterpret_cast<void (*)()>(UnidrvDdi::GetOwnEntry(INDEX_DrvStartPage)));
    auto dither = reinterpret_cast<PFN_DrvDitherColor>(
        reinterpret_cast<void (*)()>(UnidrvDdi::GetOwnEntry(INDEX_DrvDitherColor)));
    EXPECT_FALSE(startPage(&foreign));
    // A null surface fails in the same way as a foreign one.
    EXPECT_FALSE(startPage(nullptr));
    // DitherColor with a null device returns 0 rather than touching the output pointer.
    EXPECT_EQ(dither(nullptr, 0, 0, nullptr), 0u);
}

}  // namespace
