// A plug-in that cannot be loaded or enabled: the failure is reported with
// the step that failed, and nothing stays loaded.
#include <gtest/gtest.h>

#include <functional>

#include "tests/unidrv/host_fixture.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace {

using vtest::TestPluginOptions;

// module names the plug-in to load; expected and text are the HRESULT and the error text that Load
// must give.
struct ModuleFailureCase {
    const char* name;
    const WCHAR* module;
    HRESULT expected;
    const char* text;
};

void PrintTo(const ModuleFailureCase& c, std::ostream* os) { *os << c.name; }

class UnidrvModuleFailure : public testing::TestWithParam<ModuleFailureCase>
{
};

// Besides reporting the error, a failed load must leave no module loaded and no plug-in pointer
// behind.
TEST_P(UnidrvModuleFailure, IsReportedAndLeavesNothingLoaded)
{
    const ModuleFailureCase& c = GetParam();
    UnidrvHostOptions options = TestPluginOptions();
    options.moduleName = c.module;
    UnidrvHost host;
    EXPECT_EQ(host.Load(options), c.expected);
    EXPECT_FALSE(host.IsLoaded());
    EXPECT_EQ(std::string(host.GetErrorText()), c.text);
    EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);
    EXPECT_EQ(host.GetPlugin(), nullptr);
}

// One module does not exist, and one exists without the DrvQueryDriverInfo export. Each failure
// comes back as the Win32 error wrapped in an HRESULT.
INSTANTIATE_TEST_SUITE_P(
    Modules, UnidrvModuleFailure,
    testing::Values(ModuleFailureCase{"MissingModule", u"vellum_no_such_plugin", HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND),
                                      "cannot load the plug-in \"vellum_no_such_plugin\": no such module"},
                    ModuleFailureCase{"MissingExport", u"vellum_test_plugin_noquery",
                                      HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND),
                                      "the plug-in \"vellum_test_plugin_noquery\" does not export DrvQueryDriverInfo"}),
    [](const testing::TestParamInfo<ModuleFailureCase>& info) { return info.param.name; });

struct PluginFailureCase {
    const char* name;
    // tell sets up the test plug-in's state before the load, so that the load fails at a chosen
    // step.
    std::function<void(TestPluginState*)> tell;
    HRESULT expected;
    const char* text;
    std::vector<std::string> methods;  // what the plug-in was asked, in order
};

void PrintTo(const PluginFailureCase& c, std::ostream* os) { *os << c.name; }

class UnidrvPluginFailure : public testing::TestWithParam<PluginFailureCase>
{
};

TEST_P(UnidrvPluginFailure, IsReportedAndUndoesWhatWasDone)
{
    const PluginFailureCase& c = GetParam();
    TestPluginState state;
    // The hold ties state to the test plug-in, which records its methods there, and it must be
    // valid before anything is loaded.
    vtest::TestPluginHold hold(&state);
    ASSERT_TRUE(hold.IsValid());
    c.tell(&state);
    UnidrvHost host;
    EXPECT_EQ(host.Load(TestPluginOptions()), c.expected);
    EXPECT_FALSE(host.IsLoaded());
    EXPECT_EQ(std::string(host.GetErrorText()), c.text);
    // Only what the failed load did itself is undone; GetImplementedMethod
    // and GetInfo calls are left out of the comparison.
    std::vector<std::string> methods;
    for (const std::string& method : state.methods) {
        // rfind from position 0 matches only at the start of the name, so this keeps every method
        // whose name begins with neither prefix.
        if (method.rfind("GetImplementedMethod", 0) != 0 && method.rfind("GetInfo", 0) != 0)
            methods.push_back(method);
    }
    EXPECT_EQ(methods, c.methods);
    // After a failed load the plug-in holds no services and no surface is left alive.
    EXPECT_FALSE(state.servicesHeld);
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Surface), 0u);
}

// A missing class factory fails before any plug-in method runs, so there is nothing to undo. A
// wrong DDI version fails after EnableDriver, so DisableDriver is called and EnablePDEV never is.
INSTANTIATE_TEST_SUITE_P(
    Plugins, UnidrvPluginFailure,
    testing::Values(
        PluginFailureCase{"NoClassFactory",
                          [](TestPluginState* s) { s->classObjectError = CLASS_E_CLASSNOTAVAILABLE; },
                          CLASS_E_CLASSNOTAVAILABLE,
                          "the plug-in \"vellum_test_plugin\" has no rendering class factory (DllGetClassObject "
                          "0x80040111)",
                          {}},
        PluginFailureCase{"WrongDdiVersion", [](TestPluginState* s) { s->driverVersion = 0x30000; }, E_FAIL,
                          "the plug-in's EnableDriver reports DDI version 0x30000, not 0x30100",
                          {"PublishDriverInterface", "DevMode 1", "DevMode 2", "EnableDriver", "DisableDriver"}}),
    [](const testing::TestParamInfo<PluginFailureCase>& info) { return info.param.name; });

// A failed load leaves the host ready for another, and a good load clears the error text.
TEST(UnidrvLoadFailure, AFailedLoadCanBeFollowedByAGoodOne)
{
    UnidrvHostOptions missing = TestPluginOptions();
    missing.moduleName = u"vellum_no_such_plugin";
    UnidrvHost host;
    EXPECT_TRUE(FAILED(host.Load(missing)));
    EXPECT_EQ(host.Load(TestPluginOptions()), S_OK) << host.GetErrorText();
    EXPECT_STREQ(host.GetErrorText(), "");
}

}  // namespace
