// Test main shared by every test program. Each test process gets a fresh
// platform root (registry, drive C:) in a temporary folder, removed at exit,
// so tests never see each other's files or the user's own settings and
// documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vtest::TempDir root("winplat-root");
    if (!root.IsValid())
        return 1;
    setenv("WINPLAT_ROOT", root.Path().c_str(), 1);
    // The Documents folder, where a job without an output name goes, is
    // the test's own too: no test writes among the user's files.
    setenv("XDG_CONFIG_HOME", root.Join("config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", root.Join("Documents").c_str(), 1);
    return RUN_ALL_TESTS();
}
