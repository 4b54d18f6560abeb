#pragma once
// Test hooks of the platform: they let a test see what the stand-ins were
// asked and make them fail or answer as it chooses. The system's own code
// never calls them.
#include <vector>

#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/types.h"

namespace winplat {
namespace test {

// The fake clock: while it is on, Sleep records its argument and moves the
// clock on by that much instead of waiting, and GetTickCount reads the clock.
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

// Files. Every file handle of the process counts together:
// - Writes (WriteFile) fail with `error` once `bytes` more bytes have been
//   written: the write that crosses the limit stores the bytes below it,
//   reports them in its count and fails; later writes store nothing.
// - Reads (ReadFile) likewise after `bytes` more bytes.
// - Seeks (SetFilePointer, SetFilePointerEx) fail with `error` after `seeks`
//   more have succeeded, leaving the file pointer where it was.
// ClearFileFaults ends them all.
void FailFileWritesAfter(ULONGLONG bytes, DWORD error = ERROR_DISK_FULL);
void FailFileReadsAfter(ULONGLONG bytes, DWORD error = ERROR_READ_FAULT);
void FailFileSeeksAfter(DWORD seeks, DWORD error = ERROR_SEEK);
void ClearFileFaults();

// File handles (from CreateFileW) open now.
size_t CountOpenFiles();

// Keeps file attributes in the store under $WINPLAT_ROOT even where the file
// system has user extended attributes (for tests of the store).
void UseAttributeStore(bool on);

}  // namespace test
}  // namespace winplat
