#pragma once
// LBufferedFileReader: reads a file through an 8 KB buffer, for parsers
// that take a few bytes at a time. Reads of up to 256 bytes are served from
// the buffer, larger ones go straight to the file once the buffer is used
// up.
//
// The file pointer stands right after the buffered bytes, so the position
// the reader has reached is the file's position minus the unread bytes.
// Open the file through GetFile() before reading; move only through the
// reader's own SetPosition and Skip once reading has begun.
#include <cstdint>

#include "foundation/LFile.h"

class LBufferedFileReader
{
public:
    static constexpr uint64_t kBufferSize = 8192;

    LBufferedFileReader() = default;
    LBufferedFileReader(const LBufferedFileReader&) = delete;
    LBufferedFileReader& operator=(const LBufferedFileReader&) = delete;

    LFile& GetFile() { return file_; }

    // Up to count bytes into out; the bytes delivered (fewer only at the end
    // of the file or on a failed read).
    uint64_t Read(void* out, uint64_t count);
    // One line: LF ends it, and so does CR, with an LF right after the CR
    // taken too. At most capacity - 1 bytes are kept (the rest of the line is
    // dropped) and the line is terminated (capacity > 0). False only at the
    // end of the file with nothing read.
    bool ReadLine(char* buffer, uint64_t capacity);
    // The next count bytes into out without taking them: a Read of the same
    // count delivers them again. Returns the bytes delivered.
    uint64_t Peek(void* out, uint64_t count);

    // The position reached.
    uint64_t Tell();
    // Moves to an absolute position / by a distance from the position
    // reached, and empties the buffer; true when the file moved.
    bool SetPosition(uint64_t position);
    bool Skip(int64_t distance);
    uint64_t GetSize() { return file_.GetSize(); }

private:
    // Refills the empty buffer from the file; false when nothing came.
    bool Fill();
    uint64_t Unread() const { return size_ - position_; }

    LFile file_;
    unsigned char buffer_[kBufferSize];
    uint64_t position_ = 0;  // the next unread byte of the buffer
    uint64_t size_ = 0;      // the valid bytes of the buffer
};
