// COemUni2's answers to Unidrv's queries: GetInfo, the private DEVMODE part,
// the methods it says it implements, the ones it does not, the hook table
// and the driver services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/unidrv/UnidrvDriverServices.h"
#include "render_plugin/COemUni2.h"
#include "render_plugin/OemDevMode.h"
#include "render_plugin/OemHooks.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace {

// The value GetInfo reports as the signature and that the private DEVMODE part carries in its
// second DWORD; a part holding any other value there is treated as foreign.
constexpr DWORD kSignature = 0x4D534654u;
// Written into every buffer and output before a call; finding it there afterwards shows the call
// left that word alone.
constexpr DWORD kUntouched = 0xCCCCCCCCu;

// A COemUni2 of the plug-in's own code, released at the end of the test.
class PluginObject
{
public:
    // The wrapper's destructor makes the only Release, so callers must not Release the pointer
    // that Get or operator-> hands out, since neither adds a reference.
    PluginObject() : object_(new COemUni2) {}
    ~PluginObject() { object_->Release(); }
    COemUni2* operator->() { return object_; }
    COemUni2* Get() { return object_; }

private:
    COemUni2* object_;
};

// One GetInfo call and what it must leave behind: its result, the size reported through the needed
// pointer, the first buffer word and the thread's last error.
struct InfoCase {
    const char* name;
    DWORD mode;
    DWORD bufferSize;  // 0: a null buffer
    bool withNeeded;
    HRESULT result;
    DWORD needed;
    DWORD value;
    DWORD lastError;
};

TEST(PluginInfo, GetInfoAnswersTheSignatureAndTheVersion)
{
    // A buffer too small or absent still reports 4 in needed so the caller learns the size, while
    // the interface-version and publisher queries, and a null needed pointer, fail without
    // touching it.
    const InfoCase cases[] = {
        {"signature", OEMGI_GETSIGNATURE, 4, true, S_OK, 4, kSignature, 0},
        {"version", OEMGI_GETVERSION, 8, true, S_OK, 4, 1, 0},
        {"signature, 3 bytes", OEMGI_GETSIGNATURE, 3, true, E_FAIL, 4, kUntouched, ERROR_INSUFFICIENT_BUFFER},
        {"version, no buffer", OEMGI_GETVERSION, 0, true, E_FAIL, 4, kUntouched, ERROR_INSUFFICIENT_BUFFER},
        {"interface version", OEMGI_GETINTERFACEVERSION, 4, true, E_FAIL, kUntouched, kUntouched,
         ERROR_INVALID_PARAMETER},
        {"publisher", OEMGI_GETPUBLISHERINFO, 4, true, E_FAIL, kUntouched, kUntouched, ERROR_INVALID_PARAMETER},
        {"no size out", OEMGI_GETSIGNATURE, 4, false, E_FAIL, kUntouched, kUntouched, ERROR_INVALID_PARAMETER},
    };
    PluginObject plugin;
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two words, so that a write past the first DWORD lands in buffer[1], which every case
        // expects to stay untouched.
        DWORD buffer[2] = {kUntouched, kUntouched};
        DWORD needed = kUntouched;
        // Cleared first so that the error checked afterwards comes from this call; success cases
        // expect 0, so a successful call sets no error.
        SetLastError(0);
        EXPECT_EQ(plugin->GetInfo(c.mode, c.bufferSize ? buffer : nullptr, c.bufferSize,
                                  c.withNeeded ? &needed : nullptr),
                  c.result);
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(buffer[0], c.value);
        EXPECT_EQ(buffer[1], kUntouched);
        EXPECT_EQ(GetLastError(), c.lastError);
    }
}

struct DevModeCase {
    const char* name;
    DWORD mode;
    std::vector<DWORD> in;   // empty: no input part
    std::vector<DWORD> out;  // the output part before the call
    HRESULT result;
    std::vector<DWORD> expected;
};

TEST(PluginDevMode, ThePrivatePartIsSizedDefaultedConvertedAndMerged)
{
    // Words of the part as the plug-in defaults it: size 16, the signature, then 1, and 0 in the
    // last word.
    const std::vector<DWORD> defaults = {16, kSignature, 1, 0};
    // Converting our own 16-byte part takes the input's last word (0xAB) but keeps 1 in the third;
    // an 8-byte input, an output of size 12 or of another signature all give a zero last word or
    // the defaults; a null input leaves the output as it was; merging gives the defaults; modes 0
    // and 5 fail without writing.
    const DevModeCase cases[] = {
        {"default", OEMDM_DEFAULT, {}, {7, 7, 7, 7}, S_OK, defaults},
        {"convert a foreign part", OEMDM_CONVERT, {16, 0x12345678, 9, 9}, {16, kSignature, 1, 0}, S_OK, defaults},
        {"convert ours, 16 bytes", OEMDM_CONVERT, {16, kSignature, 5, 0xAB}, {16, kSignature, 1, 0x77}, S_OK,
         {16, kSignature, 1, 0xAB}},
        {"convert ours of size 8: 8 bytes", OEMDM_CONVERT, {8, kSignature, 5, 0xAB}, {16, kSignature, 1, 0x77}, S_OK,
         {16, kSignature, 1, 0}},
        {"convert into a part of size 12", OEMDM_CONVERT, {16, kSignature, 5, 0xAB}, {12, kSignature, 3, 0x77}, S_OK,
         {16, kSignature, 1, 0}},
        {"convert into a part of another signature", OEMDM_CONVERT, {16, kSignature, 5, 0xAB},
         {16, 0x12345678, 3, 0x77}, S_OK, defaults},
        {"convert from nothing", OEMDM_CONVERT, {}, {5, 6, 7, 8}, S_OK, {5, 6, 7, 8}},
        {"merge ours", OEMDM_MERGE, {16, kSignature, 5, 0xAB}, {16, kSignature, 1, 0x77}, S_OK, defaults},
        {"merge a foreign part", OEMDM_MERGE, {16, 0x12345678, 9, 9}, {1, 2, 3, 4}, S_OK, defaults},
        {"mode 0", 0, {16, kSignature, 5, 0xAB}, {1, 2, 3, 4}, E_FAIL, {1, 2, 3, 4}},
        {"mode 5", 5, {16, kSignature, 5, 0xAB}, {1, 2, 3, 4}, E_FAIL, {1, 2, 3, 4}},
    };
    PluginObject plugin;
    for (const DevModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Parts of exactly 16 bytes on the heap: a read or write past them
        // is caught by the address sanitizer.
        std::vector<DWORD> in = c.in;
        std::vector<DWORD> out = c.out;
        OEMDMPARAM param{};
        param.cbSize = sizeof(param);
        // An empty input vector becomes a null pointer, which is how the convert-from-nothing case
        // is built.
        param.pOEMDMIn = in.empty() ? nullptr : in.data();
        param.pOEMDMOut = out.data();
        // The real size of each part, so only the size words inside the parts vary in the next
        // test.
        param.cbBufSize = 16;
        SetLastError(0);
        EXPECT_EQ(plugin->DevMode(c.mode, &param), c.result);
        EXPECT_EQ(out, c.expected);
        // Every refusal sets ERROR_INVALID_PARAMETER; every success leaves the cleared error at 0.
        EXPECT_EQ(GetLastError(), c.result == S_OK ? 0u : static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // OEMDM_SIZE answers through cbBufSize alone, so an empty parameter block is enough; a null
    // one is refused.
    OEMDMPARAM param{};
    EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, &param), S_OK);
    EXPECT_EQ(param.cbBufSize, 16u);
    SetLastError(0);
    EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, nullptr), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(PluginDevMode, SizesAnApplicationHandsInAreNotTrustedPastThePart)
{
    // Sizes far beyond the 16 bytes each part has: only the part is read and
    // written (the sanitizer reports any byte past it).
    struct Sizes {
        DWORD in, out;
        DWORD reserved;  // what the conversion leaves in the reserved field
    } const sizes[] = {{0xFFFFFFFFu, 16, 0xAB}, {16, 0x7FFFFFFFu, 0xAB}, {1000, 1000, 0xAB}, {0, 0xFFFFFFFFu, 0}};
    for (const Sizes& s : sizes) {
        SCOPED_TRACE(s.in);
        std::vector<DWORD> in = {s.in, kSignature, 5, 0xAB};
        std::vector<DWORD> out = {s.out, kSignature, 1, 0x77};
        // ConvertOemDevMode is called directly on the raw words, without DevMode's parameter
        // checks in front of it.
        ConvertOemDevMode(reinterpret_cast<const OemDevMode*>(in.data()), reinterpret_cast<OemDevMode*>(out.data()));
        EXPECT_EQ(out, (std::vector<DWORD>{16, kSignature, 1, s.reserved}));
    }
    // A part converted onto itself.
    std::vector<DWORD> part = {0xFFFFFFFFu, kSignature, 9, 0xCD};
    OemDevMode* self = reinterpret_cast<OemDevMode*>(part.data());
    // With input and output the same part, the result is the defaults: the 0xCD is not kept and
    // the size becomes 16.
    ConvertOemDevMode(self, self);
    EXPECT_EQ(part, (std::vector<DWORD>{16, kSignature, 1, 0}));
}

TEST(PluginMethods, OnlyCommandCallbackAndImageProcessingAreImplemented)
{
    struct Case {
        const char* name;
        HRESULT result;
    } const cases[] = {
        {"CommandCallback", S_OK}, {"ImageProcessing", S_OK},   {"imageprocessing", S_FALSE},
        {"ImageProcessing ", S_FALSE}, {"FilterGraphics", S_FALSE}, {"WritePrinter", S_FALSE},
        {"Compression", S_FALSE},  {"", S_FALSE},
    };
    PluginObject plugin;
    for (const Case& c : cases) {
        // Each name fits with its terminator; the longest, "ImageProcessing " with its space,
        // needs 17 of the 32 bytes.
        char name[32];
        strcpy(name, c.name);
        EXPECT_EQ(plugin->GetImplementedMethod(name), c.result) << '"' << c.name << '"';
    }
    EXPECT_EQ(plugin->GetImplementedMethod(nullptr), S_FALSE);
}

TEST(PluginMethods, TheMethodsUnidrvNeverCallsAnswerWithoutDoingAnything)
{
    PluginObject plugin;
    COemUni2* p = plugin.Get();
    BYTE bytes[8] = {};
    DWORD word = kUntouched;
    INT result = 5;
    EXPECT_EQ(p->Compression(nullptr, bytes, bytes, 8, 8, &result), E_NOTIMPL);
    EXPECT_EQ(p->HalftonePattern(nullptr, bytes, 1, 1, 1, 0, bytes, 8), E_NOTIMPL);
    EXPECT_EQ(p->MemoryUsage(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->TTYGetInfo(nullptr, 0, bytes, 8, &word), E_NOTIMPL);
    EXPECT_EQ(p->DownloadFontHeader(nullptr, nullptr, &word), E_NOTIMPL);
    EXPECT_EQ(p->DownloadCharGlyph(nullptr, nullptr, 0, &word, &word), E_NOTIMPL);
    EXPECT_EQ(p->TTDownloadMethod(nullptr, nullptr, &word), E_NOTIMPL);
    EXPECT_EQ(p->OutputCharStr(nullptr, nullptr, 0, 0, bytes), E_NOTIMPL);
    EXPECT_EQ(p->SendFontCmd(nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->TextOutAsBitmap(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
              E_NOTIMPL);
    // DriverDMS and WritePrinter succeed but must leave the word untouched, which the next check
    // shows.
    EXPECT_EQ(p->DriverDMS(nullptr, bytes, 8, &word), S_OK);
    EXPECT_EQ(p->WritePrinter(nullptr, bytes, 8, &word), S_OK);
    EXPECT_EQ(word, kUntouched) << "nothing is written or counted";
    // The result is written: it was 5 before the call and must come back 0.
    EXPECT_EQ(p->CommandCallback(nullptr, 1, 0, nullptr, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(p->FilterGraphics(nullptr, bytes, 8), S_FALSE) << "no driver services to write through";
}

TEST(PluginHookTable, EnableDriverHandsOutThe30HooksInTheirOrder)
{
    struct Entry {
        ULONG index;
        PFN hook;
    };
    // Each hook has its own signature, so it is passed through a plain function pointer type to
    // PFN so that table entries and expectations compare as one pointer type.
    auto hook = [](auto function) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function)); };
    // Entries are compared position by position, so this order is part of what is checked, not
    // only the set of indices.
    const Entry expected[] = {
        {71, hook(OemAlphaBlend)},         {18, hook(OemBitBlt)},
        {19, hook(OemCopyBits)},           {13, hook(OemDitherColor)},
        {15, hook(OemFillPath)},           {47, hook(OemFontManagement)},
        {37, hook(OemGetGlyphMode)},       {68, hook(OemGradientFill)},
        {31, hook(OemLineTo)},             {17, hook(OemPaint)},
        {70, hook(OemPlgBlt)},             {53, hook(OemQueryAdvanceWidths)},
        {26, hook(OemQueryFont)},          {28, hook(OemQueryFontData)},
        {27, hook(OemQueryFontTree)},      {12, hook(OemRealizeBrush)},
        {20, hook(OemStretchBlt)},         {69, hook(OemStretchBltROP)},
        {16, hook(OemStrokeAndFillPath)},  {14, hook(OemStrokePath)},
        {23, hook(OemTextOut)},            {74, hook(OemTransparentBlt)},
        {35, hook(OemStartDoc)},           {34, hook(OemEndDoc)},
        {33, hook(OemStartPage)},          {32, hook(OemSendPage)},
        {57, hook(OemStartBanding)},       {58, hook(OemNextBand)},
        {24, hook(OemEscape)},             {76, hook(OemQueryDeviceSupport)},
    };
    PluginObject plugin;
    DRVENABLEDATA table{};
    // The table echoes the version passed in.
    ASSERT_EQ(plugin->EnableDriver(0x30100, sizeof(table), &table), S_OK);
    EXPECT_EQ(table.iDriverVersion, 0x30100u);
    ASSERT_EQ(table.c, 30u);
    for (ULONG i = 0; i < table.c; ++i) {
        EXPECT_EQ(table.pdrvfn[i].iFunc, expected[i].index) << "entry " << i;
        EXPECT_EQ(table.pdrvfn[i].pfn, expected[i].hook) << "entry " << i;
    }
    // A null table is refused with E_POINTER rather than written through.
    EXPECT_EQ(plugin->EnableDriver(0x30100, sizeof(table), nullptr), E_POINTER);
}

TEST(PluginHookTable, TheLoadedModuleReportsTheSameTableToUnidrv)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions()), S_OK) << host.GetErrorText();
    const DRVENABLEDATA& table = host.GetPluginTable();
    EXPECT_EQ(table.iDriverVersion, 0x30100u);
    ASSERT_EQ(table.c, 30u);
    // The same indices, in the same order, as the object's own table above.
    const ULONG indices[30] = {71, 18, 19, 13, 15, 47, 37, 68, 31, 17, 70, 53, 26, 28, 27,
                               12, 20, 69, 16, 14, 23, 74, 35, 34, 33, 32, 57, 58, 24, 76};
    for (ULONG i = 0; i < 30; ++i)
        EXPECT_EQ(table.pdrvfn[i].iFunc, indices[i]) << "entry " << i;
    // The exports answer as the object does.
    typedef BOOL (*EnableDriverFunction)(ULONG, ULONG, DRVENABLEDATA*);
    // The module's exported EnableDriver, found by name, answers with a BOOL instead of an
    // HRESULT.
    auto enableDriver = reinterpret_cast<EnableDriverFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(host.GetPluginModule(), "EnableDriver")));
    ASSERT_NE(enableDriver, nullptr);
    DRVENABLEDATA exported{};
    EXPECT_TRUE(enableDriver(0x30100, sizeof(exported), &exported));
    EXPECT_EQ(exported.iDriverVersion, 0x30100u);
    EXPECT_EQ(exported.c, 30u);
    // The export hands out the very array the loaded table points at, not a copy.
    EXPECT_EQ(exported.pdrvfn, table.pdrvfn);
    EXPECT_FALSE(enableDriver(0x30100, sizeof(exported), nullptr));
}

// An IUnknown that offers no driver services.
class NoServices : public IUnknown
{
public:
    // Counts each query and always refuses, so a test can see whether the plug-in asked at all.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        ++queries;
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the stack and is never deleted through Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    int queries = 0;
};

TEST(PluginDriverServices, PublishingTheServicesUnlocksTheLayoutOnce)
{
    UnidrvCallLog log;
    UnidrvDriverServices* services = UnidrvDriverServices::Create(&log);
    ASSERT_NE(services, nullptr);
    {
        PluginObject plugin;
        NoServices none;
        vtest::PutSetting(u"LayoutLock", u"1");
        // Refused services, whether missing or lacking the interface, return E_FAIL, keep no
        // pointer and leave the layout lock as it was.
        EXPECT_EQ(plugin->PublishDriverInterface(&none), E_FAIL);
        EXPECT_EQ(plugin->PublishDriverInterface(nullptr), E_FAIL);
        EXPECT_EQ(plugin->GetDriverServices(), nullptr);
        EXPECT_EQ(vtest::GetSetting(u"LayoutLock"), u"1") << "refused services change nothing";

        EXPECT_EQ(plugin->PublishDriverInterface(services), S_OK);
        EXPECT_EQ(plugin->GetDriverServices(), services);
        EXPECT_EQ(vtest::GetSetting(u"LayoutLock"), u"0");
        // AddRef answering 3 means the creator and the plug-in hold one reference each before this
        // call; the Release below undoes it.
        EXPECT_EQ(services->AddRef(), 3u) << "the plug-in holds one reference";
        services->Release();

        // Published again: the services held are kept, the layout unlocked again.
        vtest::PutSetting(u"LayoutLock", u"1");
        // With services already held, a second publish succeeds even though this object has none;
        // it is still queried once, and the lock is cleared again.
        EXPECT_EQ(plugin->PublishDriverInterface(&none), S_OK);
        EXPECT_EQ(none.queries, 1);
        EXPECT_EQ(vtest::GetSetting(u"LayoutLock"), u"0");

        BYTE bytes[3] = {1, 2, 3};
        // Once services are held, FilterGraphics passes its bytes through them unchanged.
        EXPECT_EQ(plugin->FilterGraphics(nullptr, bytes, 3), S_OK);
        EXPECT_EQ(services->GetSpooledBytes(), (std::vector<BYTE>{1, 2, 3}));

        // DisableDriver drops the services; a second call finds nothing to drop and still
        // succeeds.
        EXPECT_EQ(plugin->DisableDriver(), S_OK);
        EXPECT_EQ(plugin->GetDriverServices(), nullptr);
        EXPECT_EQ(services->AddRef(), 2u) << "DisableDriver let them go";
        services->Release();
        EXPECT_EQ(plugin->DisableDriver(), S_OK);

        // Published again so that the object's destruction, not DisableDriver, has to drop this
        // reference.
        ASSERT_EQ(plugin->PublishDriverInterface(services), S_OK);
    }
    // The object's end lets them go too.
    EXPECT_EQ(services->Release(), 0u);
}

TEST(PluginDriverServices, LoadingThePluginRecordsTheOrientationOfItsFirstDeviceContext)
{
    // Set first so the check after loading can only pass if the plug-in unlocked the layout and
    // then locked it again.
    vtest::PutSetting(u"LayoutLock", u"1");
    UnidrvHostOptions options = vtest::RenderOptions();
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    // PublishDriverInterface unlocked it and EnablePDEV recorded the
    // orientation and locked it again.
    EXPECT_EQ(vtest::GetSetting(u"Landscape"), u"1");
    EXPECT_EQ(vtest::GetSetting(u"LayoutLock"), u"1");
    std::vector<std::string> steps = host.GetCallLog().Describe(UnidrvCaller::Host);
    // The host's log names the interface the plug-in asked for when its services were published.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "PublishDriverInterface IPrintOemDriverUni"), steps.end());
    host.Unload();
    // Unload released everything the plug-in took.
    EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), 0u);
}

}  // namespace
