#pragma once
// LPathBuffer: a path being built in a MAX_PATH buffer, at most 259
// characters and the NUL. Whatever does not fit is dropped and remembered,
// so that the builder can say whether the result is whole. The path
// functions (LPath.h) build their results in one and copy them out at the
// end, which lets an output be one of the inputs.
#include <cstdint>

#include "winplat/types.h"

class LPathBuffer
{
public:
    static constexpr uint64_t kMaxLength = MAX_PATH - 1;

    LPathBuffer() { text_[0] = 0; }

    // Appends text, stopping where the length reaches limit (at most
    // kMaxLength); what is left of text counts as cut.
    void Append(const WCHAR* text, uint64_t limit = kMaxLength);
    // Appends count characters of text (no NUL among them).
    void AppendRun(const WCHAR* text, uint64_t count);
    void AppendChar(WCHAR c) { AppendRun(&c, 1); }
    // Shortens the text to length characters (when it is longer).
    void Truncate(uint64_t length);
    // Empties the text and forgets a cut.
    void Clear();

    const WCHAR* GetText() const { return text_; }
    uint64_t GetLength() const { return length_; }
    // The last character; 0 when empty.
    WCHAR GetLast() const { return length_ ? text_[length_ - 1] : 0; }
    bool IsWhole() const { return !cut_; }

    // Copies the text to out (MAX_PATH characters); returns IsWhole().
    bool CopyTo(WCHAR* out) const;

private:
    WCHAR text_[MAX_PATH];
    uint64_t length_ = 0;
    bool cut_ = false;
};

// Whether c is a path separator ('\\' or '/').
inline bool LIsPathSeparator(WCHAR c) { return c == '\\' || c == '/'; }
