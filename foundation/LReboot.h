#pragma once
// Restarting Windows.

// Enables the process's "SeShutdownPrivilege" and restarts Windows at once,
// closing programs without asking (ExitWindowsEx with EWX_REBOOT |
// EWX_FORCE). Returns whether the restart was accepted.
bool LRebootNow();
