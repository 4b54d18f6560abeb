#pragma once
// Whole text files: read in one go (bytes, UTF-16 as stored, UTF-16 with its
// byte-order mark, or text of any of the encodings a user's files come in)
// and written or appended in one go. Each opens, works and closes the file
// itself. Writes report nothing: these serve logs and notes, where a lost
// write must not stop the caller.
#include "foundation/LString.h"
#include "foundation/LStringA.h"
#include "winplat/types.h"

// The whole file as bytes (terminated; length = bytes read). True when the
// file opened and its bytes could be held.
bool LReadFileBytes(const WCHAR* path, LStringA& out);
// size / 2 UTF-16 units as they are stored.
bool LReadFileUtf16Raw(const WCHAR* path, LString& out);
// As LReadFileUtf16Raw, honouring a leading byte-order mark (dropped; FE FF
// swaps the units that follow).
bool LReadUtf16File(const WCHAR* path, LString& out);
// UTF-16 with a mark, UTF-8 with or without one, else the ANSI code page.
// Text after a zero byte is lost in the narrow readings.
bool LReadTextFile(const WCHAR* path, LString& out);

void LWriteTextFile(const WCHAR* path, const char* text);
void LWriteTextFile(const WCHAR* path, const LStringA& text);
void LAppendTextFile(const WCHAR* path, const char* text);
void LAppendTextFile(const WCHAR* path, const LStringA& text);
// FF FE, then the text's units (no terminator).
void LWriteUtf16File(const WCHAR* path, const LString& text);
