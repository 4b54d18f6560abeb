#pragma once
// PdfOutput: the document's output file. It counts the bytes written, so
// that the file offset of every object is known without asking the file
// system, gathers small writes in a buffer of 64 KiB, and keeps the first
// failure: once a write, a seek or the creation of the file has failed,
// every later write does nothing, and HasFailed says so until the end. The
// offsets are 64-bit.
//
// Order of calls: Create, then writes and overwrites, then Close (also run
// by the destructor). Writes after Close do nothing and are not failures.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LFile.h"
#include "winplat/types.h"

class PdfOutput
{
public:
    PdfOutput() = default;
    ~PdfOutput() { Close(); }
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Creates or truncates the file (LFile::Create with the sharing-violation
    // budget in milliseconds). A file that cannot be created leaves the
    // output failed. True when it was created.
    bool Create(const WCHAR* path, DWORD budget);

    // Created and not yet closed.
    bool IsOpen() const { return file_.IsOpen(); }
    bool HasFailed() const { return failed_; }
    // Marks the output failed (for a fault found by the writer itself).
    void Fail() { failed_ = true; }

    // The offset at which the next byte goes: the bytes written so far.
    uint64_t GetPosition() const { return position_; }

    void Write(const void* bytes, uint64_t count);
    void WriteText(const char* text);
    // printf-style through the runtime library (crt.h), any length.
    void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes count bytes over bytes already written at position, then goes
    // back to the end. A range that reaches past what was written fails the
    // output: the file is never extended so.
    void Overwrite(uint64_t position, const void* bytes, uint64_t count);

    // Writes what is buffered and closes the file; true when nothing failed.
    bool Close();

private:
    static constexpr uint64_t kBufferSize = 65536;

    // Hands the buffered bytes to the file.
    void Flush();
    void WriteToFile(const void* bytes, uint64_t count);

    LFile file_;
    LArray<unsigned char> buffer_;
    uint64_t buffered_ = 0;
    uint64_t position_ = 0;
    bool failed_ = false;
};
