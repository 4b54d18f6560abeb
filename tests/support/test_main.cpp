// Test main shared by every test program. The program gets a platform root
// (registry, drive C:) in a temporary folder, removed at exit, and every
// test a fresh one inside it (support/test_isolation.h), so tests never see
// each other's files and settings or the user's own settings and documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/test_isolation.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vtest::TempDir root("winplat-root");
    if (!root.IsValid())
        return 1;
    setenv("WINPLAT_ROOT", root.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", root.Join("config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", root.Join("Documents").c_str(), 1);
    vtest::InstallTestIsolation(root.Path());
    return RUN_ALL_TESTS();
}
