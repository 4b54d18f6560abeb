// LTaskScheduler over the platform's Task Scheduler services: what a
// one-shot task is registered with on 2.0 and 1.0, every checked step
// failing, the records under "Scheduler", LCoInit and LScheduledTaskList.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>

#include "date_time_support.h"
#include "foundation/LCoInit.h"
#include "foundation/LScheduledTaskList.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LTaskScheduler.h"
#include "winplat/crt_time.h"
#include "winplat/oleauto.h"
#include "winplat/taskschd_host.h"
#include "winplat/testing.h"
#include "winplat/testing_com.h"

namespace {

using vtest::UseZone;
using vtest::At;

// A task made by LTaskScheduler leaves a value named after the task in the shared "Scheduler"
// section; this checks for that value.
bool Recorded(const WCHAR* name) { return LSharedSettings::ValueExists(u"Scheduler", name); }

class TaskScheduler : public ::testing::Test
{
protected:
    // Every test starts in UTC, with no scheduled tasks, no injected failure and a reported
    // version of 10.0, which selects the version-2 service path unless the test lowers it.
    void SetUp() override
    {
        UseZone("UTC");
        winplat::ClearScheduledTasks();
        winplat::FailTaskSchedulerStep(nullptr, S_OK);
        winplat::test::SetWindowsVersion(10, 0);
    }
    // The injected failure is cleared before the checks. Then every service object, BSTR and COM
    // initialization made during the test must have been released, and the foreign BSTR free count
    // must be zero.
    void TearDown() override
    {
        winplat::FailTaskSchedulerStep(nullptr, S_OK);
        EXPECT_EQ(winplat::CountLiveTaskSchedulerObjects(), 0u);
        EXPECT_EQ(winplat::test::CountLiveBstrs(), 0u);
        EXPECT_EQ(winplat::test::CountForeignBstrFrees(), 0u);
        EXPECT_EQ(winplat::test::CountComInitializations(), 0);
    }
};

TEST_F(TaskScheduler, OneShotTaskOnVersion2CarriesEverySetting)
{
    LTaskScheduler scheduler;
    scheduler.SetShortExpiry(true);
    // With the short expiry, the expiry delay and the idle wait are "PT5M", and the end boundary
    // lies five minutes after the start.
    scheduler.CreateRunOnceTask(u"Prompt7", u"C:\\Tools\\run.exe", u"-go", At(2026, 12, 16, 7, 30, 59));
    std::vector<winplat::ScheduledTaskRecord> tasks = winplat::GetScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    const winplat::ScheduledTaskRecord& t = tasks[0];
    EXPECT_EQ(t.version, 2);
    // The path is a fixed folder, then a fixed prefix directly joined to the given name.
    EXPECT_EQ(t.path, u"Wendrak Software\\ZizudeDEZPrompt7");
    EXPECT_EQ(t.author, u"Qorvel PDF Printer");
    EXPECT_EQ(t.principalLogonType, TASK_LOGON_INTERACTIVE_TOKEN);
    EXPECT_TRUE(t.startWhenAvailable);
    EXPECT_FALSE(t.disallowStartIfOnBatteries);
    EXPECT_EQ(t.deleteExpiredTaskAfter, u"PT5M");
    EXPECT_EQ(t.idleWaitTimeout, u"PT5M");
    EXPECT_EQ(t.triggerType, TASK_TRIGGER_TIME);
    EXPECT_EQ(t.triggerId, u"Trigger1");
    EXPECT_TRUE(t.triggerEnabled);
    EXPECT_EQ(t.startBoundary, u"2026-12-16T07:30:59");
    EXPECT_EQ(t.endBoundary, u"2026-12-16T07:35:59");
    EXPECT_EQ(t.actionType, TASK_ACTION_EXEC);
    EXPECT_EQ(t.program, u"C:\\Tools\\run.exe");
    EXPECT_TRUE(t.hasArguments);
    EXPECT_EQ(t.arguments, u"-go");
    EXPECT_EQ(t.registerFlags, TASK_CREATE_OR_UPDATE);
    EXPECT_EQ(t.registerLogonType, TASK_LOGON_INTERACTIVE_TOKEN);
    EXPECT_EQ(t.userIdType, VT_EMPTY);
    EXPECT_EQ(t.passwordType, VT_EMPTY);
    // The user and password are left as empty variants, while the security descriptor is passed as
    // an empty BSTR.
    EXPECT_EQ(t.sddlType, VT_BSTR);
    EXPECT_EQ(t.sddl, u"");
    EXPECT_TRUE(Recorded(u"Prompt7"));
    EXPECT_EQ(LSharedSettings::ReadInt(u"Scheduler", u"Prompt7", 0), 1);

    // The same name again replaces the task.
    scheduler.CreateRunOnceTask(u"prompt7", u"C:\\Tools\\other.exe", nullptr, At(2026, 12, 16, 8, 0, 0));
    tasks = winplat::GetScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].program, u"C:\\Tools\\other.exe");
}

TEST_F(TaskScheduler, ExpiryArgumentsAndNamesThatDoNotFit)
{
    struct Case {
        const char* name;
        bool shortExpiry;
        const WCHAR* arguments;
        std::u16string taskName;
        bool registered;
        bool hasArguments;
        std::u16string end;
    };
    // The long expiry puts the end boundary 30 days after the start. Empty and null arguments both
    // leave no arguments set. Per the row comment, 233 name units plus the 26-unit prefix make
    // 259, which fits 260 units with the terminator; at 234 units nothing is registered or
    // recorded.
    const Case cases[] = {
        {"long expiry", false, u"-a", u"A", true, true, u"2027-01-15T12:00:00"},
        {"empty arguments", true, u"", u"B", true, false, u"2026-12-16T12:05:00"},
        {"null arguments", true, nullptr, u"C", true, false, u"2026-12-16T12:05:00"},
        // 26 characters of prefix: 233 of name fit, 234 would be cut.
        {"longest name", true, u"-a", std::u16string(233, u'n'), true, true, u"2026-12-16T12:05:00"},
        {"name cut", true, u"-a", std::u16string(234, u'n'), false, false, u""},
    };
    for (const Case& c : cases) {
        winplat::ClearScheduledTasks();
        LTaskScheduler scheduler;
        scheduler.SetShortExpiry(c.shortExpiry);
        scheduler.CreateRunOnceTask(c.taskName.c_str(), u"C:\\p.exe", c.arguments, At(2026, 12, 16, 12, 0, 0));
        std::vector<winplat::ScheduledTaskRecord> tasks = winplat::GetScheduledTasks();
        ASSERT_EQ(tasks.size(), c.registered ? 1u : 0u) << c.name;
        EXPECT_EQ(Recorded(c.taskName.c_str()), c.registered) << c.name;
        if (!c.registered)
            continue;
        EXPECT_EQ(tasks[0].hasArguments, c.hasArguments) << c.name;
        EXPECT_EQ(tasks[0].endBoundary, c.end) << c.name;
    }
}

// A checked step that fails ends the operation: nothing registered, nothing
// recorded, nothing left alive. The unchecked ones do not.
TEST_F(TaskScheduler, EveryCheckedStepFailingRegistersNothing)
{
    // Each name labels one call in the service sequence. FailTaskSchedulerStep makes that call
    // return E_ACCESSDENIED, so each pass fails a single step.
    const char* checked[] = {
        "CreateInstance", "Connect", "GetFolder", "NewTask", "get_RegistrationInfo", "put_Author",
        "get_Principal", "put_LogonType", "get_Settings", "put_DeleteExpiredTaskAfter", "get_IdleSettings",
        "put_WaitTimeout", "get_Triggers", "ITriggerCollection::Create", "QueryInterface(ITimeTrigger)",
        "put_Enabled", "put_StartBoundary", "get_Actions", "IActionCollection::Create",
        "QueryInterface(IExecAction)", "put_Path", "RegisterTaskDefinition",
    };
    for (const char* step : checked) {
        winplat::ClearScheduledTasks();
        winplat::FailTaskSchedulerStep(step, E_ACCESSDENIED);
        LTaskScheduler().CreateRunOnceTask(u"T", u"C:\\p.exe", u"-a", At(2026, 1, 2, 3, 4, 5));
        // The failure is cleared right after the call, so the checks and the next pass run without
        // it.
        winplat::FailTaskSchedulerStep(nullptr, S_OK);
        EXPECT_TRUE(winplat::GetScheduledTasks().empty()) << step;
        EXPECT_FALSE(Recorded(u"T")) << step;
        EXPECT_EQ(winplat::CountLiveTaskSchedulerObjects(), 0u) << step;
        EXPECT_EQ(winplat::test::CountLiveBstrs(), 0u) << step;
    }
    // Failures of these setters are ignored: the task is still registered and recorded.
    const char* unchecked[] = {"put_StartWhenAvailable", "put_DisallowStartIfOnBatteries", "put_Id",
                               "put_EndBoundary", "put_Arguments"};
    for (const char* step : unchecked) {
        winplat::ClearScheduledTasks();
        winplat::FailTaskSchedulerStep(step, E_FAIL);
        LTaskScheduler().CreateRunOnceTask(u"U", u"C:\\p.exe", u"-a", At(2026, 1, 2, 3, 4, 5));
        winplat::FailTaskSchedulerStep(nullptr, S_OK);
        EXPECT_EQ(winplat::GetScheduledTasks().size(), 1u) << step;
        EXPECT_TRUE(Recorded(u"U")) << step;
    }
}

TEST_F(TaskScheduler, ReadOnlyMachineHiveRegistersTheTaskWithoutItsRecord)
{
    // Registration goes through the task service and still succeeds; only writing the record to
    // the machine hive fails.
    winplat::test::SetMachineHiveReadOnly(true);
    LTaskScheduler().CreateRunOnceTask(u"R", u"C:\\p.exe", u"-a", At(2026, 1, 2, 3, 4, 5));
    winplat::test::SetMachineHiveReadOnly(false);
    EXPECT_EQ(winplat::GetScheduledTasks().size(), 1u);
    EXPECT_FALSE(Recorded(u"R"));
}

TEST_F(TaskScheduler, WorkItemOnVersion1DropsTheSecondsAndFreesTheCreator)
{
    // Version 5.1 is below the version-2 threshold, so the task is made through the version-1
    // work-item interface, with no folder in its path.
    winplat::test::SetWindowsVersion(5, 1);
    winplat::test::TakeComSecurityCalls();
    size_t taskMemory = winplat::test::CountTaskMemoryBlocks();
    LTaskScheduler().CreateRunOnceTask(u"Old", u"C:\\p.exe", u"-saveasdialog", At(2026, 3, 8, 12, 34, 59));
    std::vector<winplat::ScheduledTaskRecord> tasks = winplat::GetScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    const winplat::ScheduledTaskRecord& t = tasks[0];
    EXPECT_EQ(t.version, 1);
    EXPECT_EQ(t.path, u"ZizudeDEZOld");
    EXPECT_EQ(t.program, u"C:\\p.exe");
    EXPECT_EQ(t.arguments, u"-saveasdialog");
    EXPECT_EQ(t.flags, static_cast<DWORD>(TASK_FLAG_RUN_ONLY_IF_LOGGED_ON));
    EXPECT_TRUE(t.hasAccount);
    EXPECT_EQ(t.account, u"User");
    EXPECT_EQ(t.saves, 3);
    ASSERT_TRUE(t.hasTrigger);
    // The expected trigger starts zeroed, so memcmp also compares padding and unset fields as
    // zero. The trigger has no seconds field, so the 59 seconds of the start are dropped.
    TASK_TRIGGER expected{};
    expected.cbTriggerSize = 48;
    expected.wBeginYear = 2026;
    expected.wBeginMonth = 3;
    expected.wBeginDay = 8;
    expected.wStartHour = 12;
    expected.wStartMinute = 34;
    expected.TriggerType = TASK_TIME_TRIGGER_ONCE;
    EXPECT_EQ(std::memcmp(&t.trigger, &expected, sizeof expected), 0);
    EXPECT_TRUE(Recorded(u"Old"));
    // The creator's name was handed back to the task allocator.
    EXPECT_EQ(winplat::test::CountTaskMemoryBlocks(), taskMemory);
    std::vector<winplat::test::ComSecurityCall> security = winplat::test::TakeComSecurityCalls();
    ASSERT_FALSE(security.empty());
    // The first COM security call recorded must ask for packet privacy and impersonation.
    EXPECT_EQ(security[0].authServices, -1);
    EXPECT_EQ(security[0].authLevel, static_cast<DWORD>(RPC_C_AUTHN_LEVEL_PKT_PRIVACY));
    EXPECT_EQ(security[0].impersonationLevel, static_cast<DWORD>(RPC_C_IMP_LEVEL_IMPERSONATE));

    // Without arguments none are set; a failing NewWorkItem makes nothing.
    winplat::ClearScheduledTasks();
    LTaskScheduler().CreateRunOnceTask(u"Bare", u"C:\\p.exe", u"", At(2026, 3, 8, 12, 34, 59));
    ASSERT_EQ(winplat::GetScheduledTasks().size(), 1u);
    EXPECT_FALSE(winplat::GetScheduledTasks()[0].hasArguments);
    // When NewWorkItem fails, nothing is made and no record is written.
    winplat::FailTaskSchedulerStep("NewWorkItem", E_FAIL);
    LTaskScheduler().CreateRunOnceTask(u"None", u"C:\\p.exe", u"", At(2026, 3, 8, 12, 34, 59));
    EXPECT_FALSE(Recorded(u"None"));
}

TEST_F(TaskScheduler, DeleteAllTasksRemovesEveryRecordedTask)
{
    LTaskScheduler scheduler;
    for (const WCHAR* name : {u"One", u"Two", u"Three"})
        scheduler.CreateRunOnceTask(name, u"C:\\p.exe", u"", At(2026, 1, 2, 3, 4, 5));
    ASSERT_EQ(winplat::GetScheduledTasks().size(), 3u);
    // Each of the three tasks is deleted along with its "Scheduler" record.
    scheduler.DeleteAllTasks();
    EXPECT_TRUE(winplat::GetScheduledTasks().empty());
    for (const WCHAR* name : {u"One", u"Two", u"Three"})
        EXPECT_FALSE(Recorded(name));

    // A task that is gone already keeps its record; with no section at all
    // nothing happens.
    LSharedSettings::WriteBool(u"Scheduler", u"Gone", true);
    // Deleting a task the service no longer has leaves its record in place.
    scheduler.DeleteTask(u"Gone");
    EXPECT_TRUE(Recorded(u"Gone"));
    // With the section deleted, DeleteAllTasks has nothing to walk; the test only checks that it
    // returns.
    LSharedSettings::DeleteSection(u"Scheduler");
    scheduler.DeleteAllTasks();
}

TEST_F(TaskScheduler, ThreadInAnotherApartmentIsNotUninitialised)
{
    {
        LCoInit outer;
        EXPECT_TRUE(outer.IsInitialised());
        EXPECT_EQ(winplat::test::CountComInitializations(), 1);
        // In changed mode a further initialization meets a different apartment mode, so inner
        // reports that it is not initialised, and the count stays at 1 after it is destroyed.
        winplat::test::SetComChangedMode(true);
        {
            LCoInit inner;
            EXPECT_FALSE(inner.IsInitialised());
        }
        EXPECT_EQ(winplat::test::CountComInitializations(), 1);
        // The task is still made on the caller's apartment.
        LTaskScheduler().CreateRunOnceTask(u"M", u"C:\\p.exe", u"", At(2026, 1, 2, 3, 4, 5));
        winplat::test::SetComChangedMode(false);
    }
    EXPECT_EQ(winplat::GetScheduledTasks().size(), 1u);

    // Without COM the service cannot be made.
    winplat::ClearScheduledTasks();
    // With COM required but initialization failing because of the changed mode, creating the
    // service fails, so no task is registered.
    winplat::test::RequireComInitialization(true);
    winplat::test::SetComChangedMode(true);
    LTaskScheduler().CreateRunOnceTask(u"N", u"C:\\p.exe", u"", At(2026, 1, 2, 3, 4, 5));
    winplat::test::SetComChangedMode(false);
    winplat::test::RequireComInitialization(false);
    EXPECT_TRUE(winplat::GetScheduledTasks().empty());
}

TEST_F(TaskScheduler, TaskListWalksTheRootFolder)
{
    LTaskScheduler scheduler;
    scheduler.CreateRunOnceTask(u"X", u"C:\\p.exe", u"", At(2026, 1, 2, 3, 4, 5));
    // Tasks under the product's folder are not in the root folder.
    EXPECT_EQ(winplat::GetScheduledTasks().size(), 1u);
    {
        LScheduledTaskList list;
        EXPECT_TRUE(list.IsValid());
        // The only task lives under the product's folder, so the root list is valid but empty, and
        // Next finds nothing.
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_FALSE(list.Next());
    }
    winplat::ClearScheduledTasks();
    // A task registered straight into the root folder, as another program would.
    {
        LCoInit coInit;
        ITaskService* service = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                   reinterpret_cast<void**>(&service)),
                  S_OK);
        // One empty VARIANT is passed for every Connect argument, which connects as the current
        // user on the local machine.
        VARIANT empty;
        VariantInit(&empty);
        ASSERT_EQ(service->Connect(empty, empty, empty, empty), S_OK);
        BSTR rootPath = SysAllocString(u"\\");
        ITaskFolder* folder = nullptr;
        ITaskDefinition* definition = nullptr;
        ASSERT_EQ(service->GetFolder(rootPath, &folder), S_OK);
        ASSERT_EQ(service->NewTask(0, &definition), S_OK);
        BSTR name = SysAllocString(u"Backup");
        EXPECT_EQ(folder->RegisterTaskDefinition(name, definition, TASK_CREATE_OR_UPDATE, empty, empty,
                                                 TASK_LOGON_INTERACTIVE_TOKEN, empty, nullptr),
                  S_OK);
        SysFreeString(name);
        SysFreeString(rootPath);
        definition->Release();
        folder->Release();
        service->Release();
    }
    // A next run time of 0.5 is half a day past the automation base, so GetNextRunTime gives the
    // base plus 43200 seconds.
    ASSERT_TRUE(winplat::SetScheduledTaskNextRunTime(u"Backup", 0.5));
    LScheduledTaskList list;
    ASSERT_TRUE(list.IsValid());
    ASSERT_EQ(list.GetCount(), 1);
    WCHAR text[260];
    list.GetName(text);
    EXPECT_EQ(std::u16string(text), u"Backup");
    list.GetPath(text);
    EXPECT_EQ(std::u16string(text), u"\\Backup");
    EXPECT_TRUE(list.IsEnabled());
    LDateTime next;
    list.GetNextRunTime(next);
    EXPECT_EQ(next.GetSeconds(), -2209161600LL + 43200);
    // When get_Name fails, GetName leaves an empty text rather than the previous "Backup".
    winplat::FailTaskSchedulerStep("get_Name", E_FAIL);
    list.GetName(text);
    EXPECT_EQ(std::u16string(text), u"");
    winplat::FailTaskSchedulerStep(nullptr, S_OK);
    // The root folder holds one task, so moving past it ends the walk.
    EXPECT_FALSE(list.Next());

    winplat::FailTaskSchedulerStep("GetTasks", E_FAIL);
    // Refresh reads the root folder again; when GetTasks fails, the list becomes invalid.
    list.Refresh();
    EXPECT_FALSE(list.IsValid());
}

// Automation dates reach back to 1899, where the runtime's local time does
// not: the midnight is reckoned from the zone's offset.
TEST_F(TaskScheduler, AutomationDatesBeforeAndAfter1970)
{
    struct Case {
        const char* zone;
        DATE date;
        int64_t expected;
    };
    // An automation date counts days from the base, and its fraction is the time of day: 0.25 adds
    // 21600 seconds. For -1.25 the whole part goes one day back and the fraction still adds 6
    // hours. The Berlin rows take 3600 seconds off for the zone's offset.
    const Case cases[] = {
        {"UTC", 0.5, -2209161600LL + 43200},
        {"UTC", 42800.25, -2209161600LL + 42800LL * 86400 + 21600},
        {"UTC", -1.25, -2209161600LL - 86400 + 21600},
        // Berlin was one hour ahead of UTC at the start of 1970.
        {"Europe/Berlin", 0.5, -2209161600LL - 3600 + 43200},
        {"Europe/Berlin", 42800.25, -2209161600LL - 3600 + 42800LL * 86400 + 21600},
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        // GetSeconds gives seconds relative to the Unix epoch, so each expectation is written as
        // the constant base plus whole days and the time of day.
        EXPECT_EQ(LScheduledTaskList::FromAutomationDate(c.date).GetSeconds(), c.expected) << c.zone << " " << c.date;
    }
    UseZone("UTC");
}

}  // namespace
