/*
 * Buffers writes to one file and counts them in position_. Writes fill the buffer and Flush
 * empties it; Overwrite flushes, seeks back, writes, then seeks to position_ again. Any failed
 * step sets failed_, which stops every later write.
 */
#include "pdf/PdfOutput.h"

#include <cstdarg>
#include <cstring>

#include "foundation/LFormat.h"
#include "foundation/LStrFunctions.h"
#include "winplat/crt.h"

bool PdfOutput::Create(const WCHAR* path, DWORD budget)
{
    Close();
    // The counters are reset so that a reused object counts offsets from the new file's start; the
    // buffer is kept between files.
    buffered_ = 0;
    position_ = 0;
    failed_ = !file_.Create(path, budget);
    // Without a buffer every write goes to the file at once.
    if (!failed_ && !buffer_.IsSet())
        buffer_.ReallocateNoLimit(kBufferSize);
    return !failed_;
}

void PdfOutput::WriteToFile(const void* bytes, uint64_t count)
{
    if (LFile::WriteAll(file_, bytes, count) != count)
        failed_ = true;
}

void PdfOutput::Flush()
{
    if (buffered_ == 0)
        return;
    uint64_t count = buffered_;
    // The count is cleared before the write, so a failed write leaves no bytes to be written
    // again.
    buffered_ = 0;
    if (!failed_)
        WriteToFile(buffer_.GetData(), count);
}

void PdfOutput::Write(const void* bytes, uint64_t count)
{
    if (failed_ || !file_.IsOpen() || count == 0)
        return;
    position_ += count;
    if (buffer_.IsSet() && count <= kBufferSize - buffered_) {
        memcpy(buffer_.At(buffered_), bytes, count);
        buffered_ += count;
        return;
    }
    // Example: with 60000 bytes buffered, 10000 more do not fit, so the 60000 are flushed and the
    // 10000 start the emptied buffer. Writes of 64 KiB or more go straight to the file.
    Flush();
    if (failed_)
        return;
    if (buffer_.IsSet() && count < kBufferSize) {
        memcpy(buffer_.GetData(), bytes, count);
        buffered_ = count;
        return;
    }
    WriteToFile(bytes, count);
}

void PdfOutput::WriteText(const char* text) { Write(text, LStrLenA(text)); }

void PdfOutput::WriteFormat(const char* format, ...)
{
    char local[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The copy is needed because vsnprintf consumes args; the second formatting must give the same
    // length as the first.
    va_copy(again, args);
    int length = crt::vsnprintf(local, sizeof local, format, args);
    va_end(args);
    if (length < 0) {
        failed_ = true;
    } else if (static_cast<size_t>(length) < sizeof local) {
        Write(local, static_cast<uint64_t>(length));
    } else {
        LStringA text;
        LVFormatA(text, LWriteMode::kOverwrite, format, again);
        if (text.GetLength() == static_cast<uint64_t>(length))
            Write(text.GetText(), text.GetLength());
        else
            failed_ = true;
    }
    va_end(again);
}

void PdfOutput::Overwrite(uint64_t position, const void* bytes, uint64_t count)
{
    if (failed_ || !file_.IsOpen())
        return;
    if (position > position_ || count > position_ - position) {
        failed_ = true;
        return;
    }
    Flush();
    if (failed_ || !file_.SetPosition(position)) {
        failed_ = true;
        return;
    }
    WriteToFile(bytes, count);
    if (!file_.SetPosition(position_))
        failed_ = true;
}

bool PdfOutput::Close()
{
    if (file_.IsOpen()) {
        Flush();
        file_.Close();
    }
    return !failed_;
}
