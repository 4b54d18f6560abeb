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

// The graphics engine. Enumerations (PATHOBJ_bEnum points, CLIPOBJ_bEnum
// rectangles, STROBJ_bEnum glyphs) hand out at most this many items a
// batch; 0, the default, lifts the limit. A path batch still brings a
// subpath's start point with its first segment and Bezier curves whole, so
// it may hold more than a limit below 4.
void SetEngineBatchLimit(ULONG items);
// While on, EngCreateBitmap, EngCreatePalette and CLIPOBJ_ppoGetPath fail.
void FailEngineCreation(bool fail);

enum class EngineObjectKind { Surface, Palette, Device, Path, Clip, Brush, String, Font, Xform };
// Engine objects alive now, of one kind (those a font owns included), for
// leak checks.
size_t CountLiveEngineObjects(EngineObjectKind kind);

}  // namespace test
}  // namespace winplat
