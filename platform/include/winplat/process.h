#pragma once
// The running process (its pseudo-handles, command line and arguments) and
// the start of other programs. Host programs really run; Windows' own
// programs (a name without a folder ending in ".exe" or ".com", such as
// explorer.exe) are recorded for tests (winplat/testing.h) and stand as a
// process that has already ended with exit code 0, unless a test asks for
// another outcome. Every start is recorded.
#include "winplat/types.h"

// Pseudo-handles that stand for the calling process and thread; they need
// no closing. They cannot be waited on here (winplat/sync.h).
HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();

// The process's command line: the host's arguments in Windows form (the
// program as a Windows path) unless a test set another. The text stays valid
// for the life of the process.
LPWSTR GetCommandLineW();

// The C runtime's argument list of the same command line, as __argc and
// __wargv (__wargv[__argc] is null).
int* __p___argc();
WCHAR*** __p___wargv();
#define __argc (*__p___argc())
#define __wargv (*__p___wargv())

// Splits a command line by the rules of the Windows shell (blanks separate
// arguments; quotation marks group; backslashes are special only before a
// quotation mark). An empty or null line gives the program's path alone.
// The array is one block, freed with LocalFree; *count is its length.
LPWSTR* CommandLineToArgvW(LPCWSTR line, int* count);

// Ways to show a program's window.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// Process creation flags.
#define DEBUG_PROCESS 0x00000001
#define CREATE_SUSPENDED 0x00000004
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000
#define CREATE_NO_WINDOW 0x08000000

// STARTUPINFOW flags.
#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESIZE 0x00000002
#define STARTF_USEPOSITION 0x00000004
#define STARTF_USESTDHANDLES 0x00000100

// The exit code of a process that is still running.
#define STILL_ACTIVE 259

typedef struct _STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;
static_assert(sizeof(STARTUPINFOW) == 104, "STARTUPINFOW layout of 64-bit Windows");

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;
static_assert(sizeof(PROCESS_INFORMATION) == 24, "PROCESS_INFORMATION layout");

// Starts a program and hands out handles to its process and first thread
// (close both) with their ids. The program is the application name, else
// the first argument of the command line; an empty one fails with
// ERROR_FILE_NOT_FOUND, a missing command line and application name or a
// null startup or process record with ERROR_INVALID_PARAMETER.
// A host program (a Windows path, or a name on the host's PATH) runs with
// the command line split into its arguments as the C runtime splits them,
// never through a shell, in the current folder given (ERROR_DIRECTORY when
// it is none); the handles are signalled when it ends. A program that is
// not there fails with ERROR_FILE_NOT_FOUND, one that may not run with
// ERROR_ACCESS_DENIED. A lower priority class lowers the host process's
// priority. Handles are never inherited: every descriptor of the platform
// is closed on exec.
// A Windows program does not run: both handles are signalled and the exit
// code is 0, unless a test asked for a process that keeps running or for a
// failure.
BOOL CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES process_attributes,
                    LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup,
                    LPPROCESS_INFORMATION information);

// The exit code of a started process, STILL_ACTIVE while it runs (and for
// the current process); a host process ended by a signal gives 128 + the
// signal's number; ERROR_INVALID_HANDLE for any other handle.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code);
