#pragma once
// Test hooks of the platform: they let a test see what the stand-ins were
// asked and make them fail or answer as it chooses. The system's own code
// never calls them.
#include <vector>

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

// GDI+ objects alive now, per kind, for leak checks (a brush of any class
// counts as a brush; Image is for bitmaps and other images).
enum class GdiplusObjectKind { Path, Matrix, Pen, Brush, StringFormat, FontFamily, Image };
size_t CountLiveGdiplusObjects(GdiplusObjectKind kind);
// GDI+ start-ups not yet shut down (0 while GDI+ is not running).
int CountGdiplusStartups();
// The next `count` creations (and clones) of objects of the kind answer
// OutOfMemory; 0 ends the failing.
void FailGdiplusCreations(GdiplusObjectKind kind, int count);

}  // namespace test
}  // namespace winplat
