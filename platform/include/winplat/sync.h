#pragma once
// Events and the waits on kernel objects (events, processes and what the
// platform adds later). Wait results are WAIT_OBJECT_0 + index,
// WAIT_ABANDONED_0 + index, WAIT_TIMEOUT and WAIT_FAILED (errors.h).
//
// Every wait follows the test clock (winplat/testing.h): while the fake
// clock is on, a finite wait that is not satisfied at once returns
// WAIT_TIMEOUT without blocking and moves the clock on by its timeout; an
// INFINITE wait blocks until it is satisfied, as always.
//
// The pseudo-handles of the current process and thread cannot be waited on
// here: such a wait fails with ERROR_INVALID_HANDLE instead of never ending.
#include "winplat/types.h"

// The most handles one wait takes.
#define MAXIMUM_WAIT_OBJECTS 64

// Creates an event: manual-reset ones stay signalled until ResetEvent,
// auto-reset ones reset when a wait is satisfied by them. Named events share
// one namespace per process with the platform's other named objects (names
// compare case-sensitively; an empty name is no name): creating an existing
// name opens that event and sets ERROR_ALREADY_EXISTS (its type and state
// stay as they were), a name held by another kind of object fails with
// ERROR_INVALID_HANDLE; otherwise the last error is ERROR_SUCCESS. The
// security attributes are not used. Close the handle with CloseHandle.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name);

// Signal or reset an event; ERROR_INVALID_HANDLE for anything else.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits until the object is signalled or the time (INFINITE: none) passes.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits for any (lowest index wins) or all of 1 to MAXIMUM_WAIT_OBJECTS
// handles. A wait for all takes every object at once or none of them. Other
// counts, and the same object twice in a wait for all, fail with
// ERROR_INVALID_PARAMETER.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds);
