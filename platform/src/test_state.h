#pragma once
// The test settings a stand-in keeps that its own test hooks cannot put
// back as a fresh process has them (an "undecided" mode, a whole table).
// Each is defined beside the state it clears; ResetTestState
// (testing_reset.cpp) calls them all between tests.
namespace winplat {
namespace test_state {

void ResetFakeClock();              // kernel_clock.cpp: off, at 0, no sleeps
void ResetMachineHiveMode();        // registry_handles.cpp: the environment decides
void ResetAdminAnswer();            // shell_admin.cpp: follows the machine hive
void ResetMutexCreationFailures();  // kernel_mutex.cpp
void ResetVolumeOverrides();        // volumes.cpp
void ResetHiddenExports();          // loader_system_modules.cpp
void ResetFileSecurityRecord();     // system_services.cpp: no DACLs, no failure
void ResetCurrentDirectory();       // path_map.cpp: the host's working folder

}  // namespace test_state
}  // namespace winplat
