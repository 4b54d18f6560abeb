#pragma once
// The test hook of GetGlyphOutlineW: scripted answers for chosen characters
// and the record of every call (winplat/testing.h).
#include "winplat/gdi_font.h"
#include "winplat/types.h"

namespace winplat {
namespace gdi {

// Records the call; when a script is set for the character, answers it
// into *answer (metrics, records into buffer) and returns true.
bool AnswerScriptedGlyphOutline(UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                                const MAT2* transform, DWORD* answer);

}  // namespace gdi
}  // namespace winplat
