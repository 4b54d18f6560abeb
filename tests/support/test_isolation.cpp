#include "tests/support/test_isolation.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "winplat/testing.h"

extern char** environ;

namespace vtest {
namespace {

typedef std::map<std::string, std::string> Environment;

Environment ReadEnvironment()
{
    Environment variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text(*entry);
        size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return variables;
}

// Puts the environment back as it was: a variable a test set (HOME, TZ,
// WINPLAT_MODULE_PATH, ...) or took away would change how the next runs.
void RestoreEnvironment(const Environment& saved)
{
    Environment now = ReadEnvironment();
    for (const auto& variable : now) {
        if (!saved.count(variable.first))
            unsetenv(variable.first.c_str());
    }
    for (const auto& variable : saved) {
        auto it = now.find(variable.first);
        if (it == now.end() || it->second != variable.second)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
    tzset();
}

class TestIsolation : public testing::EmptyTestEventListener
{
public:
    explicit TestIsolation(const std::string& base) : base_(base), environment_(ReadEnvironment()) {}

    void OnTestStart(const testing::TestInfo&) override
    {
        winplat::test::ResetTestState();
        // Made under the base folder, named as mkdtemp chooses, so that two
        // programs (or a program and its child) never share one.
        std::string pattern = base_ + "/test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "no folder for the test under " << base_;
            return;
        }
        folder_ = pattern;
        std::string temp = folder_ + "/tmp";
        mkdir(temp.c_str(), 0700);
        setenv("WINPLAT_ROOT", folder_.c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
        // The Documents folder, where a job without an output name goes, is
        // the test's own too: no test writes among the user's files.
        setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (folder_ + "/Documents").c_str(), 1);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        winplat::test::ResetTestState();
        RestoreEnvironment(environment_);
        if (!folder_.empty())
            RemoveTree(folder_);
        folder_.clear();
    }

private:
    const std::string base_;
    const Environment environment_;
    std::string folder_;
};

}  // namespace

void InstallTestIsolation(const std::string& base)
{
    testing::UnitTest::GetInstance()->listeners().Append(new TestIsolation(base));
}

}  // namespace vtest
