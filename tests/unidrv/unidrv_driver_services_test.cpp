// The driver services the host publishes to the plug-in.
#include <gtest/gtest.h>

#include "tests/unidrv/host_fixture.h"

namespace {

// Each write is appended to one spool buffer and logged under the Services caller with its byte
// count. A write of zero bytes is accepted even with null device and buffer pointers.
TEST(UnidrvDriverServices, SpooledBytesAreKeptInOrder)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::TestPluginOptions()), S_OK) << host.GetErrorText();
    IPrintOemDriverUni* services = host.GetDriverServices();
    ASSERT_NE(services, nullptr);
    BYTE first[] = {1, 2, 3};
    BYTE second[] = {4, 5};
    DWORD written = 0;
    EXPECT_EQ(services->DrvWriteSpoolBuf(host.GetDevice().GetDevObj(), first, 3, &written), S_OK);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(services->DrvWriteSpoolBuf(host.GetDevice().GetDevObj(), second, 2, &written), S_OK);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(services->DrvWriteSpoolBuf(nullptr, nullptr, 0, &written), S_OK);
    EXPECT_EQ(host.GetDriverServices()->GetSpooledBytes(), (std::vector<BYTE>{1, 2, 3, 4, 5}));
    EXPECT_EQ(host.GetCallLog().Describe(UnidrvCaller::Services),
              (std::vector<std::string>{"DrvWriteSpoolBuf bytes=3", "DrvWriteSpoolBuf bytes=2",
                                        "DrvWriteSpoolBuf bytes=0"}));
}

TEST(UnidrvDriverServices, BadArgumentsAndUnsupportedServicesAnswerWithoutWriting)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::TestPluginOptions()), S_OK) << host.GetErrorText();
    IPrintOemDriverUni* services = host.GetDriverServices();
    DWORD written = 7;
    BYTE byte = 9;
    // A null buffer with a nonzero count, or a null count pointer, answers E_POINTER and leaves
    // both written and the spool untouched.
    EXPECT_EQ(services->DrvWriteSpoolBuf(nullptr, nullptr, 4, &written), E_POINTER);
    EXPECT_EQ(services->DrvWriteSpoolBuf(nullptr, &byte, 1, nullptr), E_POINTER);
    EXPECT_EQ(written, 7u);
    EXPECT_TRUE(host.GetDriverServices()->GetSpooledBytes().empty());
    DWORD needed = 0;
    DWORD options = 0;
    // These two services are not implemented. DrvXMoveTo succeeds and sets the remainder to 0.
    EXPECT_EQ(services->DrvGetDriverSetting(nullptr, "Orientation", nullptr, 0, &needed, &options), E_NOTIMPL);
    EXPECT_EQ(services->DrvGetStandardVariable(nullptr, 0, nullptr, 0, &needed), E_NOTIMPL);
    INT rest = 5;
    EXPECT_EQ(services->DrvXMoveTo(nullptr, 100, 0, &rest), S_OK);
    EXPECT_EQ(rest, 0);

    IUnknown* unknown = nullptr;
    // Asking for IUnknown hands back a new reference, which is released at once.
    EXPECT_EQ(services->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown->Release(), 2u);  // the host's reference and the plug-in's
    void* other = &byte;
    // A refused interface also sets the out pointer to null.
    EXPECT_EQ(services->QueryInterface(IID_IPrintOemUni2, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

}  // namespace
