#pragma once
// LUtf8StringWriter: the sink of the wide formatting engine that stores its
// UTF-16 units as UTF-8 bytes in an LStringA (overwrite mode, growing as
// LStringAWriter does). A unit below 0x80 is one byte; any other character
// is converted by WideToUtf8, a surrogate pair as one character (four
// bytes). A surrogate without its other half becomes U+FFFD.
//
// A high surrogate is held until the next unit shows whether it is a pair;
// Terminate (also when the writer goes) puts one still held.
#include <cstdint>

#include "foundation/LStringA.h"
#include "foundation/LStringAWriter.h"
#include "winplat/types.h"

class LUtf8StringWriter
{
public:
    explicit LUtf8StringWriter(LStringA& target) : bytes_(target) {}
    ~LUtf8StringWriter() { Terminate(); }
    LUtf8StringWriter(const LUtf8StringWriter&) = delete;
    LUtf8StringWriter& operator=(const LUtf8StringWriter&) = delete;

    void Put(WCHAR unit);
    void PutRun(const WCHAR* units, uint64_t count);
    void PutText(const WCHAR* text);

    // The bytes written so far (a held surrogate not yet counted).
    uint64_t GetCount() const { return bytes_.GetCount(); }

    // Puts a held surrogate, then terminates the target; returns its buffer.
    char* Terminate();

private:
    // Converts one character of one or two units.
    void PutCharacter(WCHAR first, WCHAR second);

    LStringAWriter bytes_;
    WCHAR held_ = 0;  // a high surrogate waiting for its second half
};
