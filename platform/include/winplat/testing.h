#pragma once
// Test hooks of the platform: they let a test see what the stand-ins were
// asked and make them fail or answer as it chooses. The system's own code
// never calls them.
#include <string>
#include <vector>

#include "winplat/errors.h"
#include "winplat/gdi_font.h"
#include "winplat/kernel.h"
#include "winplat/registry.h"
#include "winplat/security.h"
#include "winplat/types.h"

namespace winplat {
namespace test {

// Puts every test setting of the platform (the hooks below and those of the
// other testing headers) back as a fresh process has it: fakes off, failures
// cleared, scripts, default answers and records dropped, and the calling
// thread's message queue emptied. Counts of live objects are not settings
// and stay. The shared test main calls it around every test; a new test
// setting of the platform joins it there (testing_reset.cpp).
void ResetTestState();

// The fake clock: while it is on, Sleep records its argument and moves the
// clock on by that much instead of waiting, and GetTickCount reads the clock.
// Every wait (WaitForSingleObject, WaitForMultipleObjects,
// MsgWaitForMultipleObjects) shares one timed wait that follows the clock:
// satisfied at once, it returns at once; with a finite timeout and not
// satisfied at once, it moves the clock on by the timeout and returns
// WAIT_TIMEOUT without blocking, even when another thread would signal a
// moment later; an INFINITE wait really blocks until it is satisfied. So a
// test that times a wait out turns the clock on, and a test in which another
// thread signals waits INFINITE (or with the clock off).
void UseFakeClock(bool on);
void AdvanceClock(DWORD milliseconds);
// The sleeps recorded since the last call, oldest first; clears the record.
std::vector<DWORD> TakeRecordedSleeps();

// Memory status: values to report instead of the host's (null returns to the
// host's figures), or a failing GlobalMemoryStatusEx.
void ForceMemoryStatus(const MEMORYSTATUSEX* values);
void FailMemoryStatus(bool fail);

// Kernel handles open now (files, events, ...), for leak checks.
size_t CountOpenKernelHandles();

// Registry key handles open now (predefined keys do not count).
size_t CountOpenRegistryKeys();
// The machine hive as a standard user sees it: true makes creating, writing
// and deleting under HKEY_LOCAL_MACHINE fail with ERROR_ACCESS_DENIED while
// reading still works. Without a call the environment decides
// (WINPLAT_HKLM_READONLY=1). Handles opened before keep their rights.
void SetMachineHiveReadOnly(bool read_only);
// While `error` is not 0, RegSetValueExW answers it and writes nothing, as a
// write refused by a full or damaged hive would; 0 lets writes succeed again.
void FailRegistryValueWrites(DWORD error);
// While `error` is not 0, RegCreateKeyExW of exactly root\subkey (letter
// case ignored) answers it and creates nothing, as a key the user may not
// create; 0 lets it work again. One key at a time.
void FailRegistryKeyCreation(HKEY root, const WCHAR* subkey, DWORD error);
// The next RegQueryValueExW that is given a data buffer answers `error` and
// leaves every byte of the buffer it was given at `fill`, as Windows leaves
// a buffer it could not fill undefined; with ERROR_MORE_DATA the size asked
// is answered two bytes above the value's, as for a value that grew since
// its size was read. Once; an error of 0 ends it unused.
void FailNextRegistryDataRead(DWORD error, BYTE fill);
// The DACL last applied to root\subkey with RegSetKeySecurity, as the raw
// ACL bytes; false when none was applied (or the key does not exist).
bool ReadRecordedKeyDacl(HKEY root, const WCHAR* subkey, std::vector<BYTE>* acl);

// The answer of IsUserAnAdmin (shell32 ordinal 680).
void SetUserIsAdmin(bool is_admin);

// CryptoAPI providers: `available` false makes CryptAcquireContextW fail as
// on a system without them (NTE_KEYSET_NOT_DEF); `default_keyset` false
// removes the default key container until CRYPT_NEWKEYSET creates it.
void SetCryptoProviders(bool available, bool default_keyset);
// Provider, hash and key handles open now.
size_t CountOpenCryptoHandles();

// Modules loaded now through LoadLibraryW (the system modules do not count).
size_t CountLoadedModules();

// The Windows version GetVersionExW reports (10.0 until set). A build of 0
// stands for the usual build of that version (7601 for 6.1, ...).
void SetWindowsVersion(DWORD major, DWORD minor, DWORD build = 0);

// The user account: its name (null returns to the host user's login name;
// the USERNAME variable follows) and its privilege level as NetUserGetInfo
// reports it (USER_PRIV_USER until set).
void SetUserName(const WCHAR* name);
void SetUserPrivilege(DWORD privilege);

// The process's command line (null returns to the host's); GetCommandLineW,
// __argc and __wargv follow. Texts handed out before stay valid.
void SetCommandLine(const WCHAR* line);

// Programs started with CreateProcessW, each call recorded (a failed one with
// process_id 0). Nothing runs: a started process has ended with exit code 0
// unless SetStartedProcessOutcome asks for another code or for a process
// that keeps running until EndStartedProcess ends it.
struct StartedProcess {
    std::u16string application;  // null texts are recorded as empty
    std::u16string command_line;
    std::u16string current_directory;
    BOOL inherit_handles = FALSE;
    DWORD creation_flags = 0;
    bool has_environment = false;
    DWORD startup_size = 0;  // the STARTUPINFOW's cb, dwFlags and wShowWindow
    DWORD startup_flags = 0;
    WORD show_window = 0;
    DWORD process_id = 0;
};
std::vector<StartedProcess> TakeStartedProcesses();
void FailCreateProcess(DWORD error);  // 0 lets starts succeed again
void SetStartedProcessOutcome(bool keep_running, DWORD exit_code = 0);
// Ends a started process that still runs; false when there is none of that id.
bool EndStartedProcess(DWORD process_id, DWORD exit_code);

// Requests to ShellExecuteW. FailShellExecute makes it answer a failure
// result from 1 to 32 (SE_ERR_NOASSOC, ...); 0 lets it succeed again.
struct ShellExecution {
    HWND window;
    std::u16string verb;  // null texts are recorded as empty
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
    INT show;
};
std::vector<ShellExecution> TakeShellExecutions();
void FailShellExecute(DWORD result);

// Requests to ExitWindowsEx, accepted or refused, and a failure for the
// accepted ones to give instead (0 for none).
struct ExitWindowsRequest {
    UINT flags;
    DWORD reason;
    bool accepted;
};
std::vector<ExitWindowsRequest> TakeExitWindowsRequests();
void FailExitWindows(DWORD error);

// Whether the process token holds the named privilege, enabled.
bool IsPrivilegeEnabled(const WCHAR* name);

// The graphics engine. Enumerations (PATHOBJ_bEnum points, CLIPOBJ_bEnum
// rectangles, STROBJ_bEnum glyphs) hand out at most this many items a
// batch; 0, the default, lifts the limit. A path batch still brings a
// subpath's start point with its first segment and Bezier curves whole, so
// it may hold more than a limit below 4.
void SetEngineBatchLimit(ULONG items);
// While on, EngCreateBitmap, EngCreatePalette and CLIPOBJ_ppoGetPath fail.
void FailEngineCreation(bool fail);

enum class EngineObjectKind { Surface, Palette, Device, Path, Clip, Brush, String, Font, Xform, Xlate };
// Engine objects alive now, of one kind (those a font owns included), for
// leak checks.
size_t CountLiveEngineObjects(EngineObjectKind kind);

// GDI+ objects alive now, per kind, for leak checks (a brush of any class
// counts as a brush; Image is for bitmaps and other images).
enum class GdiplusObjectKind { Path, Matrix, Pen, Brush, StringFormat, FontFamily, Font, Image };
size_t CountLiveGdiplusObjects(GdiplusObjectKind kind);
// GDI+ start-ups not yet shut down (0 while GDI+ is not running).
int CountGdiplusStartups();
// Images disposed of while GDI+ was not running, since the process started
// (GDI+ may have freed their memory at its shutdown already).
size_t CountGdiplusLateDisposals();
// The next `count` creations (and clones) of objects of the kind answer
// OutOfMemory; 0 ends the failing.
void FailGdiplusCreations(GdiplusObjectKind kind, int count);
// GDI. Objects alive now, per kind (stock objects do not count).
enum class GdiObjectKind { DC, Bitmap, Brush, Pen, Font };
size_t CountLiveGdiObjects(GdiObjectKind kind);
// Calls of the font engine answered so far, per function; Reset starts the
// counts again.
enum class GdiCall {
    CreateFont,
    GetFontData,
    GetGlyphIndices,
    GetGlyphOutline,
    GetOutlineTextMetrics,
    GetTextMetrics,
    GetTextExtent,
    GetTextFace,
    DrawText
};
size_t CountGdiCalls(GdiCall call);
void ResetGdiCallCounts();
// GetFontData answers GDI_ERROR for the table (its GetFontData DWORD form;
// 0 for the whole file) until ClearFontDataFailures.
void FailFontData(DWORD table);
void ClearFontDataFailures();
// While on, GetOutlineTextMetricsW fails (answers 0).
void FailOutlineTextMetrics(bool fail);
// The otmfsType every font reports; a negative value returns to the
// font's own OS/2 fsType.
void SetOutlineFsType(int fsType);
// Scripted glyph outlines: while a script is set for a character (a UTF-16
// unit, or a glyph index with GGO_GLYPH_INDEX), GetGlyphOutlineW answers it
// from the script instead of the font, whatever the DC's font, as long as
// metrics and transform are given. The metrics are the script's. The size
// query (no buffer or size 0) answers the records' size, GDI_ERROR when
// size_fails, or size_answer when it is not negative; a fetch copies the records (at most the buffer's size) and
// answers their size, GDI_ERROR when fetch_fails, or fetch_answer when it is
// not negative. The records are any bytes, malformed ones too.
struct GlyphOutlineScript {
    GLYPHMETRICS metrics = {};
    std::vector<BYTE> records;
    bool size_fails = false;
    bool fetch_fails = false;
    long long size_answer = -1;
    long long fetch_answer = -1;
};
void ScriptGlyphOutline(UINT character, const GlyphOutlineScript& script);
void ClearGlyphOutlineScripts();
// The GetGlyphOutlineW calls since the last take, scripted or not (the
// first 10,000).
struct GlyphOutlineRequest {
    UINT character;
    UINT format;
    DWORD size;
    bool has_buffer;
    bool has_transform;
    MAT2 transform;
};
std::vector<GlyphOutlineRequest> TakeGlyphOutlineRequests();

// Files. Every file handle of the process counts together:
// - Writes (WriteFile) fail with `error` once `bytes` more bytes have been
//   written: the write that crosses the limit stores the bytes below it,
//   reports them in its count and fails; later writes store nothing.
// - Reads (ReadFile) likewise after `bytes` more bytes.
// - Seeks (SetFilePointer, SetFilePointerEx) fail with `error` after `seeks`
//   more have succeeded, leaving the file pointer where it was.
// - Opens (CreateFileW) fail with `error` after `opens` more have gone
//   through, `failures` times in a row; nothing is opened or made for them.
// ClearFileFaults ends them all.
void FailFileWritesAfter(ULONGLONG bytes, DWORD error = ERROR_DISK_FULL);
void FailFileReadsAfter(ULONGLONG bytes, DWORD error = ERROR_READ_FAULT);
void FailFileSeeksAfter(DWORD seeks, DWORD error = ERROR_SEEK);
void FailFileOpensAfter(DWORD opens, DWORD failures, DWORD error = ERROR_SHARING_VIOLATION);
void ClearFileFaults();
// File handles (from CreateFileW) open now.
size_t CountOpenFiles();
// How many times the platform has read a whole folder to match a name
// without regard to case (kept listings spare most of them).
size_t CountFolderListingReads();
// Keeps file attributes in the store under $WINPLAT_ROOT even where the file
// system has user extended attributes (for tests of the store).
void UseAttributeStore(bool on);
// How long CreatePrintJob waits for another holder of the job counter file
// (0: the usual 3000 ms again).
void SetJobCounterWait(DWORD milliseconds);

}  // namespace test
}  // namespace winplat
