/*
 * Connects the formatting engine to three kinds of sink: the growing LStringA and LString writers,
 * a caller's fixed wide buffer, and a caller's own LFixedStringWriter. WideningSink lets a narrow
 * format feed a wide writer. The variadic forms only open the va_list and hand it to the matching
 * argument-list form or to the engine. The buffer and writer forms return the writer's count after
 * Finish.
 */
#include "foundation/LFormat.h"

#include "foundation/LFormatEngine.h"
#include "foundation/LStringAWriter.h"
#include "foundation/LStringWriter.h"

namespace {

// A narrow sink over a wide writer: each byte becomes the unit of the same
// value.
class WideningSink
{
public:
    explicit WideningSink(LFixedStringWriter& writer) : writer_(writer) {}

    // Goes through unsigned char so high bytes do not sign-extend: byte 0xFF becomes U+00FF, not
    // 0xFFFF.
    void Put(char byte) { writer_.Put(static_cast<unsigned char>(byte)); }
    void PutRun(const char* bytes, uint64_t count)
    {
        for (uint64_t i = 0; i < count; ++i)
            Put(bytes[i]);
    }
    // This is the wrapped writer's count, so text the writer already held before the call is
    // included.
    uint64_t GetCount() const { return writer_.GetCount(); }

private:
    LFixedStringWriter& writer_;
};

}  // namespace

uint64_t LVFormatA(LStringA& string, LWriteMode mode, const char* format, va_list args)
{
    LStringAWriter writer(string, mode);
    uint64_t length = FormatStringA(writer, format, args);
    writer.Terminate();
    return length;
}

uint64_t LVFormatW(LString& string, LWriteMode mode, const WCHAR* format, va_list args)
{
    LStringWriter writer(string, mode);
    uint64_t length = FormatStringW(writer, format, args);
    writer.Terminate();
    return length;
}

uint64_t LFormatAppendA(LStringA& string, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatA(string, LWriteMode::kAppend, format, args);
    va_end(args);
    return length;
}

uint64_t LFormatA(LStringA& string, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatA(string, LWriteMode::kOverwrite, format, args);
    va_end(args);
    return length;
}

uint64_t LVFormatBufferW(WCHAR* buffer, uint64_t capacity, const WCHAR* format, va_list args)
{
    LFixedStringWriter writer(buffer, capacity);
    // The result is the writer's count after Finish, which is the characters kept and at most
    // capacity - 1.
    FormatStringW(writer, format, args);
    writer.Finish();
    return writer.GetCount();
}

uint64_t LFormatBufferW(WCHAR* buffer, uint64_t capacity, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatBufferW(buffer, capacity, format, args);
    va_end(args);
    return length;
}

WCHAR* LFormatMaxPathW(WCHAR* buffer, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    // Assumes buffer holds MAX_PATH characters. The count is dropped so that the buffer itself can
    // be returned.
    LVFormatBufferW(buffer, MAX_PATH, format, args);
    va_end(args);
    return buffer;
}

uint64_t LWriteFormatW(LFixedStringWriter& writer, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatStringW(writer, format, args);
    va_end(args);
    // Finish follows the engine, and the returned count includes whatever the writer held before
    // the call.
    writer.Finish();
    return writer.GetCount();
}

uint64_t LWriteFormatA(LFixedStringWriter& writer, const char* format, ...)
{
    WideningSink sink(writer);
    va_list args;
    va_start(args, format);
    FormatStringA(sink, format, args);
    va_end(args);
    writer.Finish();
    return writer.GetCount();
}
