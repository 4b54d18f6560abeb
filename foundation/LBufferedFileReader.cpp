/*
 * Serves small reads from an 8 KB window over the file. Fill reloads the window, Read and ReadLine
 * consume it, Peek fills or copies from it without consuming, and SetPosition and Skip empty it
 * after moving the file. Each method leaves the file pointer at the window's end, which Tell and
 * Skip rely on.
 */
#include "foundation/LBufferedFileReader.h"

#include <cstring>

#include "foundation/LNumeric.h"

namespace {

// Reads longer than this skip the buffer once it is used up.
constexpr uint64_t kLargestBufferedRead = 256;

// The small reads of a parser are copied as one value.
void CopyBytes(unsigned char* destination, const unsigned char* source, uint64_t count)
{
    switch (count) {
    case 1:
        *destination = *source;
        break;
    case 2:
        memcpy(destination, source, 2);
        break;
    case 4:
        memcpy(destination, source, 4);
        break;
    case 8:
        memcpy(destination, source, 8);
        break;
    default:
        memcpy(destination, source, count);
        break;
    }
}

}  // namespace

bool LBufferedFileReader::Fill()
{
    position_ = 0;
    size_ = file_.Read(buffer_, kBufferSize);
    return size_ > 0;
}

uint64_t LBufferedFileReader::Read(void* out, uint64_t count)
{
    unsigned char* destination = static_cast<unsigned char*>(out);
    uint64_t total = 0;
    while (count > 0) {
        if (Unread() == 0) {
            // The file is read directly only once the buffer is empty: a 1000-byte read with 10
            // bytes buffered takes those 10 first, then reads the remaining 990 from the file.
            if (count > kLargestBufferedRead)
                return total + LFile::ReadAll(file_, destination + total, count);
            if (!Fill())
                return total;
        }
        uint64_t taken = LMin(count, Unread());
        CopyBytes(destination + total, buffer_ + position_, taken);
        position_ += taken;
        total += taken;
        count -= taken;
    }
    return total;
}

bool LBufferedFileReader::ReadLine(char* buffer, uint64_t capacity)
{
    uint64_t length = 0;
    bool any = false;
    bool ended = false;
    // A line longer than the buffer keeps refilling until an LF or CR is found or the file ends.
    while (!ended && (Unread() > 0 || Fill())) {
        char c = static_cast<char>(buffer_[position_++]);
        any = true;
        if (c == '\n') {
            ended = true;
        } else if (c == '\r') {
            ended = true;
            // When a CR is the buffer's last byte, Fill brings in the next byte, so a CRLF split
            // across a refill still ends one line, not two.
            if ((Unread() > 0 || Fill()) && buffer_[position_] == '\n')
                ++position_;
        } else if (length + 1 < capacity) {
            buffer[length++] = c;
        }
    }
    // Truncated lines are terminated as well; length never passes capacity - 1, so the terminator
    // always fits.
    if (capacity > 0)
        buffer[length] = 0;
    return any;
}

uint64_t LBufferedFileReader::Peek(void* out, uint64_t count)
{
    unsigned char* destination = static_cast<unsigned char*>(out);
    uint64_t filePosition = file_.Tell64();
    if (Unread() > 0) {
        uint64_t buffered = LMin(count, Unread());
        memcpy(destination, buffer_ + position_, buffered);
        uint64_t direct = LFile::ReadAll(file_, destination + buffered, count - buffered);
        // The direct read moved the file past the buffered bytes; putting it back keeps the
        // pointer at the buffer's end.
        file_.SetPosition(filePosition);
        return buffered + direct;
    }
    // Nothing buffered: what was peeked becomes the buffer, so that it is
    // read next from there.
    uint64_t read = LFile::ReadAll(file_, destination, count);
    uint64_t kept = LMin(read, kBufferSize);
    memcpy(buffer_, destination, kept);
    position_ = 0;
    size_ = kept;
    // Only 8192 bytes fit in the buffer: a peek of 10000 bytes leaves the file at start + 8192, so
    // the other 1808 are read again.
    if (read > kept)
        file_.SetPosition(filePosition + kept);
    return read;
}

uint64_t LBufferedFileReader::Tell() { return file_.Tell64() - Unread(); }

bool LBufferedFileReader::SetPosition(uint64_t position)
{
    position_ = size_ = 0;
    return file_.SetPosition(position);
}

bool LBufferedFileReader::Skip(int64_t distance)
{
    // The unread bytes lie before the file pointer, so skipping 100 with 30 unread moves the file
    // by only 70.
    int64_t move = distance - static_cast<int64_t>(Unread());
    position_ = size_ = 0;
    return file_.Skip(move);
}
