#pragma once
// Threads of the process: CreateThread runs the routine on a host thread;
// the handle is waitable and signalled once the routine has returned.
// Priorities are recorded and answered, never applied to the host thread.
#include "winplat/types.h"

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

// CreateThread's flags (CREATE_SUSPENDED as for processes).
#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004
#endif
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// The exit code of a thread that still runs.
#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259
#endif

// Starts routine(parameter) on a new thread, at once or, with
// CREATE_SUSPENDED, at its first ResumeThread. The thread's id is stored in
// *thread_id when given. Fails (null) with ERROR_INVALID_PARAMETER for a
// null routine or other flags, ERROR_NOT_ENOUGH_MEMORY when the host cannot
// make a thread. Close the handle with CloseHandle; the thread runs on.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD flags, LPDWORD thread_id);

// Lowers the suspend count and lets the thread run when it reaches 0.
// Answers the count before, or (DWORD)-1 with ERROR_INVALID_HANDLE.
DWORD ResumeThread(HANDLE thread);

// The recorded priority of a thread (a handle from CreateThread, or
// GetCurrentThread for the caller). Setting accepts the THREAD_PRIORITY_
// levels only (else ERROR_INVALID_PARAMETER); a handle that is no thread
// gives ERROR_INVALID_HANDLE (FALSE, THREAD_PRIORITY_ERROR_RETURN).
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// The routine's result once it returned, STILL_ACTIVE before.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);
