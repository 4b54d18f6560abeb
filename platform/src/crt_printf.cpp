// The printf family's entry points: each one is the engine with its own
// room, termination and return rule. A refused format or a result longer
// than INT_MAX fails with -1 and errno set (EINVAL, EOVERFLOW); a null
// format, or a null buffer with room, fails with EINVAL.
#include <errno.h>

#include <climits>
#include <cstdio>
#include <new>
#include <string>

#include "crt_format_engine.h"
#include "text_utf.h"
#include "winplat/crt.h"

namespace {

using winplat::FormatSink;

// The engine's result as an int, or -1 with errno set.
template <typename CharT>
int FinishLength(bool ok, const FormatSink<CharT>& sink)
{
    if (!ok) {
        errno = EINVAL;
        return -1;
    }
    if (sink.Length() > static_cast<size_t>(INT_MAX)) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(sink.Length());
}

bool RejectArguments(const void* buffer, size_t count, const void* format)
{
    if (format && (buffer || count == 0))
        return false;
    errno = EINVAL;
    return true;
}

// C99: at most count - 1 characters and a NUL; the whole length back.
template <typename CharT>
int FormatTerminated(CharT* buffer, size_t count, const CharT* format, va_list args)
{
    if (RejectArguments(buffer, count, format))
        return -1;
    FormatSink<CharT> sink(buffer, count ? count - 1 : 0);
    bool ok = winplat::FormatToSink(&sink, format, args);
    if (count)
        buffer[sink.Stored()] = 0;
    return FinishLength(ok, sink);
}

// Windows: at most count characters, a NUL only if there is room left; -1
// when the result did not fit. A null buffer with count 0 asks for the length.
template <typename CharT>
int FormatWindows(CharT* buffer, size_t count, const CharT* format, va_list args)
{
    if (RejectArguments(buffer, count, format))
        return -1;
    FormatSink<CharT> sink(buffer, count);
    bool ok = winplat::FormatToSink(&sink, format, args);
    if (sink.Stored() < count)
        buffer[sink.Stored()] = 0;
    int length = FinishLength(ok, sink);
    if (length < 0 || !buffer)
        return length;
    return static_cast<size_t>(length) <= count ? length : -1;
}

// Formats into a local buffer, or a heap one when the result is longer,
// and hands the text to write; a refused format still writes what came
// before the refusal. Returns the characters formatted, or -1.
template <typename CharT, typename Write>
int FormatToOutput(const CharT* format, va_list args, Write write)
{
    if (!format) {
        errno = EINVAL;
        return -1;
    }
    CharT local[512];
    FormatSink<CharT> sink(local, sizeof local / sizeof local[0]);
    bool ok = winplat::FormatToSink(&sink, format, args);
    const CharT* text = local;
    CharT* heap = nullptr;
    if (sink.Stored() < sink.Length()) {
        if (sink.Length() > static_cast<size_t>(INT_MAX)) {
            errno = EOVERFLOW;
            return -1;
        }
        heap = new (std::nothrow) CharT[sink.Length()];
        if (!heap) {
            errno = ENOMEM;
            return -1;
        }
        FormatSink<CharT> full(heap, sink.Length());
        winplat::FormatToSink(&full, format, args);
        text = heap;
    }
    bool written = write(text, sink.Length());
    delete[] heap;
    int length = FinishLength(ok, sink);
    return written ? length : -1;
}

bool WriteBytes(const char* text, size_t length)
{
    return std::fwrite(text, 1, length, stdout) == length;
}

bool WriteWide(const WCHAR* text, size_t length)
{
    std::string utf8 = winplat::ToUtf8(text, length);
    return WriteBytes(utf8.data(), utf8.size());
}

}  // namespace

namespace crt {

int vsprintf(char* buffer, const char* format, va_list args)
{
    return FormatTerminated(buffer, SIZE_MAX, format, args);
}

int sprintf(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vsprintf(buffer, format, args);
    va_end(args);
    return result;
}

int vsnprintf(char* buffer, size_t count, const char* format, va_list args)
{
    return FormatTerminated(buffer, count, format, args);
}

int snprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args)
{
    return FormatWindows(buffer, count, format, args);
}

int _snprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args)
{
    if (count == 0) {  // no room even for the NUL
        errno = EINVAL;
        return -1;
    }
    int length = FormatTerminated(buffer, count, format, args);
    return length >= 0 && static_cast<size_t>(length) < count ? length : -1;
}

int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vswprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args)
{
    return FormatWindows(buffer, count, format, args);
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int vprintf(const char* format, va_list args)
{
    return FormatToOutput(format, args, WriteBytes);
}

int printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vprintf(format, args);
    va_end(args);
    return result;
}

int vwprintf(const WCHAR* format, va_list args)
{
    return FormatToOutput(format, args, WriteWide);
}

int wprintf(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vwprintf(format, args);
    va_end(args);
    return result;
}

}  // namespace crt
