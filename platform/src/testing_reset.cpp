// ResetTestState: every stand-in's test settings back to a fresh process's,
// so that what one test told the platform cannot reach the next.
#include "dialogs_script.h"
#include "test_state.h"
#include "winplat/crt_time.h"
#include "winplat/dialogs.h"
#include "winplat/heap.h"
#include "winplat/locale.h"
#include "winplat/messages.h"
#include "winplat/sync_locks.h"
#include "winplat/taskschd_host.h"
#include "winplat/testing.h"
#include "winplat/testing_com.h"
#include "winplat/testing_shell.h"
#include "winplat/testing_strings.h"
#include "winplat/user.h"
#include "winplat/windows.h"
#include "winplat/winspool.h"

namespace winplat {
namespace test {

void ResetTestState()
{
    // Kernel: the clock, memory figures, heap and mutex failures.
    test_state::ResetFakeClock();
    ForceMemoryStatus(nullptr);
    FailMemoryStatus(false);
    FailHeapAllocation(0);
    FailHeapReAlloc(false);
    test_state::ResetMutexCreationFailures();
    SetCurrentThreadId(0);
    FixCurrentTime(false);
    SetLocaleDateOrder(0);

    // Registry.
    test_state::ResetMachineHiveMode();
    FailRegistryValueWrites(0);
    FailRegistryKeyCreation(nullptr, nullptr, 0);
    FailNextRegistryDataRead(ERROR_SUCCESS, 0);

    // The user, the system and the shell.
    test_state::ResetAdminAnswer();
    SetCryptoProviders(true, true);
    SetWindowsVersion(10, 0);
    SetUserName(nullptr);
    SetUserPrivilege(USER_PRIV_USER);
    SetCommandLine(nullptr);
    TakeStartedProcesses();
    FailCreateProcess(0);
    SetStartedProcessOutcome(false, 0);
    TakeShellExecutions();
    FailShellExecute(0);
    TakeExitWindowsRequests();
    FailExitWindows(0);
    TakeSystemParametersCalls();
    TakeDebugStrings();
    test_state::ResetFileSecurityRecord();
    test_state::ResetVolumeOverrides();
    ClearStandardFolderFailures();
    test_state::ResetHiddenExports();
    SetComChangedMode(false);
    RequireComInitialization(false);
    TakeComSecurityCalls();

    // Files.
    test_state::ResetCurrentDirectory();
    ClearFileFaults();
    UseAttributeStore(false);

    // Graphics engine, GDI and GDI+.
    SetEngineBatchLimit(0);
    FailEngineCreation(false);
    FailStringEnumeration(false);
    for (GdiplusObjectKind kind : {GdiplusObjectKind::Path, GdiplusObjectKind::Matrix, GdiplusObjectKind::Pen,
                                   GdiplusObjectKind::Brush, GdiplusObjectKind::StringFormat,
                                   GdiplusObjectKind::FontFamily, GdiplusObjectKind::Font, GdiplusObjectKind::Image})
        FailGdiplusCreations(kind, 0);
    ResetGdiCallCounts();
    ClearFontDataFailures();
    FailOutlineTextMetrics(false);
    SetOutlineFsType(-1);
    ClearGlyphOutlineScripts();
    TakeGlyphOutlineRequests();

    // Dialogs, windows, the spooler and the task scheduler. The scheduled
    // programs' handlers may hold on to a finished test's locals.
    ResetDialogScript();
    ClearDefaultDialogAnswers();
    SetDialogError(0);
    TakeWindowCalls();
    TakeSetJobCalls();
    FailSetJob(0);
    SetJobCounterWait(0);
    ClearScheduledTasks();
    FailTaskSchedulerStep(nullptr, 0);
    ClearScheduledPrograms();

    // Messages a test left in the calling thread's queue (a full queue
    // refuses the next test's posts).
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace test
}  // namespace winplat
