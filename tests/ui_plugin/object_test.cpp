// vellumui's entry points and COM object: creation, the information
// queries, the private DEVMODE part, capabilities and colour profile.
#include <gtest/gtest.h>

#include <cstring>

#include "ui_plugin/COemUI2.h"
#include "ui_plugin/OemUIDevMode.h"
#include "ui_plugin/OemUIEntryPoints.h"
#include "ui_plugin/OemUIModule.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"

namespace {

// {00000000-0000-0000-0000-0000000000AB}: a class and interface no one offers.
constexpr GUID kOtherGuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xAB}};

// Fetches the class factory for CLSID_OEMUI. EXPECT_EQ rather than ASSERT lets a failure be
// reported without aborting the helper. The caller owns the returned reference and must Release
// it.
IClassFactory* GetFactory()
{
    void* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_OEMUI, IID_IClassFactory, &factory), S_OK);
    return static_cast<IClassFactory*>(factory);
}

// Creates an object through the factory, then releases the factory at once, so only the object
// itself is left counted. The double static_cast goes through IPrintOemUI2, so the pointer is
// adjusted to the COemUI2 object rather than reinterpreted. The caller releases it once.
COemUI2* MakeObject()
{
    IClassFactory* factory = GetFactory();
    void* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, &object), S_OK);
    factory->Release();
    return static_cast<COemUI2*>(static_cast<IPrintOemUI2*>(object));
}

struct ClassCase {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    HRESULT expected;
};

// Gives gtest the case name to print instead of a raw byte dump of the struct.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class ClassObjectTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassObjectTest, AnswersAsCom)
{
    const ClassCase& c = GetParam();
    // The output is preset to a non-null sentinel. The failure branch can then prove that
    // DllGetClassObject clears it rather than leaving it untouched.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(DllGetClassObject(*c.clsid, *c.iid, &object), c.expected);
    if (SUCCEEDED(c.expected)) {
        ASSERT_NE(object, nullptr);
        static_cast<IUnknown*>(object)->Release();
    } else {
        EXPECT_EQ(object, nullptr);
    }
    // After the class object is released, nothing should hold the module, whether the call
    // succeeded or failed.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// Both IClassFactory and IUnknown are accepted for the UI class. The rendering class is refused
// exactly like an unknown GUID. An unknown interface on the right class gives E_NOINTERFACE
// instead.
INSTANTIATE_TEST_SUITE_P(
    Classes, ClassObjectTest,
    ::testing::Values(ClassCase{"factory", &CLSID_OEMUI, &IID_IClassFactory, S_OK},
                      ClassCase{"unknown", &CLSID_OEMUI, &IID_IUnknown, S_OK},
                      ClassCase{"rendering_class", &CLSID_OEMRENDER, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
                      ClassCase{"other_class", &kOtherGuid, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
                      ClassCase{"other_interface", &CLSID_OEMUI, &kOtherGuid, E_NOINTERFACE}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

// A null output pointer is refused with E_POINTER.
TEST(ClassObject, NullOutputIsRefused) { EXPECT_EQ(DllGetClassObject(CLSID_OEMUI, IID_IClassFactory, nullptr), E_POINTER); }

// outer asks for aggregation by passing a non-null outer IUnknown; nullOutput passes a null output
// pointer.
struct CreateCase {
    const char* name;
    const IID* iid;
    bool outer;
    bool nullOutput;
    HRESULT expected;
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CreateInstanceTest : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateInstanceTest, MakesTheObjectOrRefuses)
{
    const CreateCase& c = GetParam();
    IClassFactory* factory = GetFactory();
    void* object = reinterpret_cast<void*>(1);
    // The factory pointer is reused here only as some non-null outer IUnknown.
    IUnknown* outer = c.outer ? reinterpret_cast<IUnknown*>(factory) : nullptr;
    EXPECT_EQ(factory->CreateInstance(outer, *c.iid, c.nullOutput ? nullptr : &object), c.expected);
    if (SUCCEEDED(c.expected)) {
        // A successful create counts exactly one live object, which makes DllCanUnloadNow answer
        // S_FALSE. Release returning 0 shows the object was handed out with a count of one.
        EXPECT_EQ(OemUIModule::GetObjectCount(), 1);
        EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
        EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    } else if (!c.nullOutput) {
        EXPECT_EQ(object, nullptr);
    }
    factory->Release();
    // Once the object and the factory are both gone, the counts are back to zero, so each
    // parameter starts clean.
    EXPECT_EQ(OemUIModule::GetObjectCount(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// Aggregation is refused with CLASS_E_NOAGGREGATION even when IUnknown is asked for. The rendering
// interface is not offered by this object.
INSTANTIATE_TEST_SUITE_P(
    Creation, CreateInstanceTest,
    ::testing::Values(CreateCase{"ui_interface", &IID_IPrintOemUI2, false, false, S_OK},
                      CreateCase{"unknown", &IID_IUnknown, false, false, S_OK},
                      CreateCase{"rendering_interface", &IID_IPrintOemUni2, false, false, E_NOINTERFACE},
                      CreateCase{"null_output", &IID_IPrintOemUI2, false, true, E_POINTER},
                      CreateCase{"aggregation", &IID_IPrintOemUI2, true, false, CLASS_E_NOAGGREGATION},
                      CreateCase{"aggregation_unknown", &IID_IUnknown, true, false, CLASS_E_NOAGGREGATION}),
    [](const ::testing::TestParamInfo<CreateCase>& info) { return info.param.name; });

// A lock outlives the factory that took it. It is then undone through a second, fresh factory,
// which shows the lock count is module-wide rather than per factory.
TEST(ClassObject, LockServerKeepsTheModuleLoaded)
{
    IClassFactory* factory = GetFactory();
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    factory = GetFactory();
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// No lock is taken; the live object alone keeps DllCanUnloadNow at S_FALSE. AddRef and Release
// return the new counts 2, 1, 0.
TEST(ClassObject, ALiveObjectKeepsTheModuleLoadedWithoutALock)
{
    COemUI2* object = MakeObject();
    EXPECT_EQ(OemUIModule::GetLockCount(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(DllMain, KeepsTheFirstInstanceAndEveryAttach)
{
    HINSTANCE a = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x1000));
    HINSTANCE b = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x2000));
    // As a module just loaded: no instance yet, whatever a test before set.
    HINSTANCE before = OemUIModule::GetInstance();
    OemUIModule::SetInstance(nullptr);
    // With no instance stored, even a thread attach records its handle.
    EXPECT_TRUE(DllMain(a, DLL_THREAD_ATTACH, nullptr));
    EXPECT_EQ(OemUIModule::GetInstance(), a);
    // A later thread attach does not replace the stored instance, but a process attach does.
    EXPECT_TRUE(DllMain(b, DLL_THREAD_ATTACH, nullptr));
    EXPECT_EQ(OemUIModule::GetInstance(), a);
    EXPECT_TRUE(DllMain(b, DLL_PROCESS_ATTACH, nullptr));
    EXPECT_EQ(OemUIModule::GetInstance(), b);
    // Restores the earlier instance so later tests see the state they had.
    OemUIModule::SetInstance(before);
}

// bufferSize is the size passed to GetInfo, not the real 8-byte buffer. needed is the expected
// size report, and value is the first DWORD on success.
struct InfoCase {
    const char* name;
    DWORD kind;
    DWORD bufferSize;
    bool nullBuffer;
    HRESULT expected;
    DWORD error;
    DWORD needed;
    DWORD value;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class GetInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(GetInfoTest, Answers)
{
    const InfoCase& c = GetParam();
    COemUI2* object = MakeObject();
    BYTE buffer[8];
    // Unwritten outputs stay 0xEE. SetLastError(0) makes the error check see only what GetInfo
    // sets.
    std::memset(buffer, 0xEE, sizeof buffer);
    DWORD needed = 0xEEEEEEEE;
    SetLastError(0);
    EXPECT_EQ(object->GetInfo(c.kind, c.nullBuffer ? nullptr : buffer, c.bufferSize, &needed), c.expected);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(needed, c.needed);
    if (SUCCEEDED(c.expected)) {
        DWORD value;
        // memcpy reads the DWORD without assuming the BYTE buffer is aligned.
        std::memcpy(&value, buffer, 4);
        EXPECT_EQ(value, c.value);
    }
    object->Release();
}

// Both known kinds report needed = 4, even with an 8-byte buffer. The size check comes before the
// kind check: kind 7 with 2 bytes gives ERROR_INSUFFICIENT_BUFFER and needed 4, while kind 7 with
// 4 bytes gives ERROR_NOT_SUPPORTED and needed 0. A null buffer counts as too small.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GetInfoTest,
    ::testing::Values(InfoCase{"signature", OEMGI_GETSIGNATURE, 4, false, S_OK, 0, 4, 0x574E4453},
                      InfoCase{"version", OEMGI_GETVERSION, 8, false, S_OK, 0, 4, 1},
                      InfoCase{"short_buffer_before_kind", 7, 2, false, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0},
                      InfoCase{"null_buffer", OEMGI_GETSIGNATURE, 4, true, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0},
                      InfoCase{"unknown_kind", 7, 4, false, E_FAIL, ERROR_NOT_SUPPORTED, 0, 0},
                      InfoCase{"interface_version", OEMGI_GETINTERFACEVERSION, 4, false, E_FAIL,
                               ERROR_NOT_SUPPORTED, 0, 0}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

// A null needed pointer is refused as ERROR_INVALID_PARAMETER, not as a short buffer.
TEST(GetInfo, NullNeededIsAnInvalidParameter)
{
    COemUI2* object = MakeObject();
    DWORD value = 0;
    EXPECT_EQ(object->GetInfo(OEMGI_GETSIGNATURE, &value, 4, nullptr), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    object->Release();
}

// The private part as bytes.
std::vector<BYTE> Bytes(const OemUIDevMode& part)
{
    // Copies the raw storage, including any padding, so comparisons cover every byte of the part.
    const BYTE* p = reinterpret_cast<const BYTE*>(&part);
    return std::vector<BYTE>(p, p + sizeof part);
}

struct DevModeCase {
    const char* name;
    DWORD mode;
    OemUIDevMode in;
    OemUIDevMode outBefore;
    OemUIDevMode expected;
};

void PrintTo(const DevModeCase& c, std::ostream* os) { *os << c.name; }

class DevModeTest : public ::testing::TestWithParam<DevModeCase> {};

TEST_P(DevModeTest, GivesTheBytes)
{
    const DevModeCase& c = GetParam();
    COemUI2* object = MakeObject();
    // Copies of the case data are passed, so the const parameters are never written through
    // pOEMDMOut.
    OemUIDevMode in = c.in;
    OemUIDevMode out = c.outBefore;
    OEMDMPARAM param{};
    param.cbSize = sizeof param;
    param.pOEMDMIn = &in;
    param.pOEMDMOut = &out;
    param.cbBufSize = sizeof out;
    EXPECT_EQ(object->DevMode(c.mode, &param), S_OK);
    EXPECT_EQ(Bytes(out), Bytes(c.expected));
    object->Release();
}

// kDefault is what OEMDM_DEFAULT writes. kBlank is kDefault with its last two fields zero. kSet
// holds values under 100.
constexpr OemUIDevMode kDefault = {20, 0x574E4453, 1, 2010, 0};
constexpr OemUIDevMode kBlank = {20, 0x574E4453, 1, 0, 0};
constexpr OemUIDevMode kSet = {20, 0x574E4453, 1, 7, 99};

// Merge zeroes a fourth field of 2010 but keeps 7 and 99. A foreign signature gives kBlank. In
// every case the third field ends at 1, never the 9 or 3 offered by the in part. With an out part
// claiming 12 bytes, the size field still ends at 20 and the last two fields are zero.
INSTANTIATE_TEST_SUITE_P(
    Modes, DevModeTest,
    ::testing::Values(
        DevModeCase{"default", OEMDM_DEFAULT, {}, {}, kDefault},
        DevModeCase{"convert_same_signature", OEMDM_CONVERT, kSet, kDefault, kSet},
        DevModeCase{"merge_default_clears_above_100", OEMDM_MERGE, kDefault, kDefault, kBlank},
        DevModeCase{"merge_keeps_small_values", OEMDM_MERGE, kSet, kDefault, kSet},
        DevModeCase{"foreign_signature", OEMDM_CONVERT, {20, 0x41424344, 3, 5, 5}, kDefault, kBlank},
        // A stored part claiming 4096 bytes copies only the 20 of the part.
        DevModeCase{"claim_of_4096_bytes", OEMDM_CONVERT, {4096, 0x574E4453, 9, 5, 6}, {4096, 0x574E4453, 1, 1, 1},
                    {20, 0x574E4453, 1, 5, 6}},
        DevModeCase{"smaller_out_copies_its_size", OEMDM_CONVERT, {20, 0x574E4453, 9, 5, 6},
                    {12, 0x574E4453, 1, 1, 1}, {20, 0x574E4453, 1, 0, 0}},
        // Only the 8 bytes the in part claims are copied over cleared data.
        DevModeCase{"merge_of_a_short_part", OEMDM_MERGE, {8, 0x574E4453, 9, 5, 200}, {20, 0x574E4453, 1, 1, 1},
                    kBlank}),
    [](const ::testing::TestParamInfo<DevModeCase>& info) { return info.param.name; });

// Only pOEMDMOut is set, so OEMDM_DEFAULT needs neither cbSize, an in part nor a buffer size. The
// literal bytes pin the exact layout, so a change of field order or width fails here even if
// kDefault changes with it.
TEST(DevMode, DefaultBytesAreFixed)
{
    COemUI2* object = MakeObject();
    OemUIDevMode out{};
    OEMDMPARAM param{};
    param.pOEMDMOut = &out;
    ASSERT_EQ(object->DevMode(OEMDM_DEFAULT, &param), S_OK);
    const std::vector<BYTE> expected = {0x14, 0, 0, 0, 0x53, 0x44, 0x4E, 0x57, 1, 0, 0, 0, 0xDA, 7, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(out), expected);
    object->Release();
}

TEST(DevMode, SizeAndRefusals)
{
    COemUI2* object = MakeObject();
    OEMDMPARAM param{};
    // OEMDM_SIZE reports the part size, 20 bytes, through cbBufSize.
    EXPECT_EQ(object->DevMode(OEMDM_SIZE, &param), S_OK);
    EXPECT_EQ(param.cbBufSize, 20u);
    SetLastError(0);
    // Mode 9 is not a known mode and is refused as ERROR_INVALID_PARAMETER. A null param and a
    // null-to-null conversion are refused as well.
    EXPECT_EQ(object->DevMode(9, &param), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(object->DevMode(OEMDM_SIZE, nullptr), E_FAIL);
    EXPECT_FALSE(ConvertOemUIDevMode(nullptr, nullptr));
    object->Release();
}

TEST(QueryColorProfile, AsksFor32Bytes)
{
    COemUI2* object = MakeObject();
    BYTE buffer[40];
    std::memset(buffer, 0xEE, sizeof buffer);
    ULONG size = 30;
    FLONG flags = 0;
    // A 30-byte buffer is refused: size is raised to 32, the error is ERROR_INSUFFICIENT_BUFFER
    // and the buffer is left untouched.
    EXPECT_EQ(object->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, QCP_DEVICEPROFILE, buffer, &size, &flags),
              E_FAIL);
    EXPECT_EQ(size, 32u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer[0], 0xEE);
    // Retried with size 32. The name is 14 UTF-16 characters plus a terminator, 30 bytes, and byte
    // 32 stays 0xEE, so nothing past the 32 asked for is written.
    EXPECT_EQ(object->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, QCP_DEVICEPROFILE, buffer, &size, &flags),
              S_OK);
    EXPECT_EQ(flags, static_cast<FLONG>(QCP_PROFILEDISK));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"OEMPROFILE.icm");
    EXPECT_EQ(buffer[32], 0xEE);
    // A memory profile is not offered.
    EXPECT_EQ(object->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, QCP_PROFILEMEMORY, buffer, &size, &flags),
              E_FAIL);
    object->Release();
}

TEST(DeviceCapabilities, AnswersFourAndKeepsTheRest)
{
    struct Case {
        WORD capability;
        DWORD expected;
    } cases[] = {{DC_DUPLEX, 0}, {DC_TRUETYPE, DCTT_SUBDEV}, {DC_COPIES, 1}, {DC_COLLATE, 0}, {DC_PAPERS, 77}};
    COemUI2* object = MakeObject();
    for (const Case& c : cases) {
        DWORD result = 77;
        EXPECT_EQ(object->DeviceCapabilities(nullptr, nullptr, nullptr, c.capability, nullptr, nullptr, nullptr, 77,
                                             &result),
                  S_OK);
        EXPECT_EQ(result, c.expected) << c.capability;
    }
    object->Release();
}

TEST(Methods, TheUnprovidedAnswerNotImplemented)
{
    COemUI2* object = MakeObject();
    EXPECT_EQ(object->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->UpgradePrinter(1, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->PrinterEvent(nullptr, 0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(object->DriverEvent(0, 0, nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(object->FontInstallerDlgProc(nullptr, 0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(object->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->QueryJobAttributes(nullptr, nullptr, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->HideStandardUI(0), E_NOTIMPL);
    // The options page is offered: a missing info is a bad argument.
    EXPECT_EQ(object->DocumentPropertySheets(nullptr, 0), E_FAIL);
    object->Release();
}

// Driver services that answer IID_IPrintOemDriverUI or refuse it.
struct FakeServices : public IPrintOemDriverUI {
    bool answer = true;
    LONG references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // Setting answer to false makes the fake refuse every interface.
        if (answer && riid == IID_IPrintOemDriverUI) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }
};

TEST(PublishDriverInterface, KeepsTheServicesOnceAndLetsThemGo)
{
    FakeServices services;
    COemUI2* object = MakeObject();
    EXPECT_EQ(object->PublishDriverInterface(&services), S_OK);
    EXPECT_EQ(object->PublishDriverInterface(&services), S_OK);
    // Publishing twice leaves only one reference held by the object, and releasing the object
    // gives it back.
    EXPECT_EQ(services.references, 2);
    object->Release();
    EXPECT_EQ(services.references, 1);

    FakeServices refusing;
    refusing.answer = false;
    object = MakeObject();
    // When the services refuse IID_IPrintOemDriverUI, the publish fails and the object keeps no
    // services.
    EXPECT_EQ(object->PublishDriverInterface(&refusing), E_FAIL);
    EXPECT_EQ(object->GetDriverServices(), nullptr);
    object->Release();
}

}  // namespace
