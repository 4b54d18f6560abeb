#pragma once
// Running a command line as a hidden process, optionally waiting for it
// through an LProgress. The program is started without a shell, its handles
// not inherited, in a new console; the LowPriority variants start it below
// normal priority. A command line longer than 4095 characters is refused
// (it is never run cut), as is one whose process cannot be created: both
// give 2, and the Asyc variants' handle stays null then.
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "winplat/types.h"

// With wait 0: no wait, 0 as soon as the process started. Otherwise
// progress.Wait(process, wait): 0 when it ended, 1 when cancelled, 2 on a
// timeout (the process goes on running).
LResult ProcessRunCommandLineProcess(LProgress& progress, const WCHAR* commandLine, DWORD waitMilliseconds);
// Hands the process's handle to the caller, who closes it; 0 when started.
// A null process pointer starts the process all the same and closes its
// handle.
int ProcessRunCommandLineProcessAsyc(const WCHAR* commandLine, HANDLE* process);
// progress.Wait(process, wait) also for 0 ms; when that gives 0, the
// process's exit code is stored in *exitCode.
LResult ProcessRunCommandLineProcessWithExitCode(LProgress& progress, const WCHAR* commandLine,
                                                 DWORD waitMilliseconds, DWORD* exitCode);

LResult ProcessRunCommandLineProcessLowPriority(LProgress& progress, const WCHAR* commandLine,
                                                DWORD waitMilliseconds);
int ProcessRunCommandLineProcessLowPriorityAsyc(const WCHAR* commandLine, HANDLE* process);
LResult ProcessRunCommandLineProcessLowPriorityWithExitCode(LProgress& progress, const WCHAR* commandLine,
                                                            DWORD waitMilliseconds, DWORD* exitCode);
