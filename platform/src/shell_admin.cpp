// IsUserAnAdmin: by default the user counts as an administrator exactly when
// the machine hive is writable, so that the read-only mode plays a standard
// user throughout; a test may set the answer.
#include <atomic>

#include "registry_handles.h"
#include "test_state.h"
#include "winplat/shell.h"
#include "winplat/testing.h"

namespace {

// -1: follow the machine hive; 0 or 1: set by a test.
std::atomic<int> g_is_admin{-1};

}  // namespace

BOOL IsUserAnAdmin()
{
    int forced = g_is_admin.load();
    if (forced >= 0)
        return forced ? TRUE : FALSE;
    return winplat::reg::MachineHiveReadOnly() ? FALSE : TRUE;
}

namespace winplat {
namespace test {

void SetUserIsAdmin(bool is_admin) { g_is_admin.store(is_admin ? 1 : 0); }

}  // namespace test

void test_state::ResetAdminAnswer() { g_is_admin.store(-1); }

}  // namespace winplat
