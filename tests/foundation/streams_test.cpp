// The COM streams over memory and files: reference counts and interfaces,
// reads and seeks of the read stream, growth and seeks of the write stream,
// typed big- and little-endian values, Stat and CopyTo, and the file
// stream's writes and seeks, whose failures are error HRESULTs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file_support.h"
#include "forced_memory.h"
#include "foundation/LArray.h"
#include "foundation/LStreamInstance.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

using filetest::ReadBytes;

// Copies an LArray's contents into a vector so that gtest can compare it and print any difference.
std::vector<unsigned char> Bytes(const LArray<unsigned char>& array)
{
    const unsigned char* data = array.GetConstData();
    return std::vector<unsigned char>(data, data + array.GetCount());
}

// Byte i is i * 7 + 1, kept to its low eight bits. This gives 1, 8, 15, ..., so a byte that is
// shifted or copied twice shows up.
std::vector<unsigned char> Sequence(size_t count)
{
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

// Wraps a signed distance in the LARGE_INTEGER that Seek takes.
LARGE_INTEGER Distance(LONGLONG distance)
{
    LARGE_INTEGER move;
    move.QuadPart = distance;
    return move;
}

// Preset into Seek's output. Finding it afterwards shows that a failed seek left the reported
// position unwritten.
constexpr ULONGLONG kUnset = 0xDEADBEEFull;

// One row serves both the read-stream and the write-stream tables. The position field is both the
// value Seek reports on success and where the cursor must end up in every case.
struct SeekCase {
    const char* what;
    uint64_t from;  // position before the seek
    LONGLONG move;
    DWORD origin;
    bool succeeds;
    uint64_t position;  // afterwards
};

// Each stream kind, made on the stack, starts with one reference. A successful QueryInterface for
// IStream or IUnknown adds one, which the test releases again. An unknown IID returns
// E_NOINTERFACE, a null out pointer returns E_POINTER, and the IStream members these classes leave
// out return E_NOTIMPL.
TEST(Streams, ReferencesAndInterfaces)
{
    LMemoryReadStreamInstance read;
    LMemoryWriteStreamInstance write;
    LFileStreamInstance file;
    for (LComStream* stream : {static_cast<LComStream*>(&read), static_cast<LComStream*>(&write),
                               static_cast<LComStream*>(&file)}) {
        EXPECT_EQ(stream->GetReferenceCount(), 1);
        EXPECT_EQ(stream->AddRef(), 2u);
        EXPECT_EQ(stream->Release(), 1u);
        void* object = nullptr;
        EXPECT_EQ(stream->QueryInterface(IID_IStream, &object), S_OK);
        EXPECT_EQ(object, static_cast<IStream*>(stream));
        EXPECT_EQ(stream->GetReferenceCount(), 2);
        static_cast<IStream*>(object)->Release();
        EXPECT_EQ(stream->QueryInterface(IID_IUnknown, &object), S_OK);
        static_cast<IUnknown*>(object)->Release();
        // The out pointer is made non-null before the failing query, so finding it null afterwards
        // shows that QueryInterface cleared it.
        object = stream;
        EXPECT_EQ(stream->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
        EXPECT_EQ(stream->GetReferenceCount(), 1);
        ULARGE_INTEGER size;
        size.QuadPart = 0;
        EXPECT_EQ(stream->SetSize(size), E_NOTIMPL);
        EXPECT_EQ(stream->Commit(0), E_NOTIMPL);
        EXPECT_EQ(stream->Revert(), E_NOTIMPL);
        IStream* clone = nullptr;
        EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
    }
    // Each stream refuses the direction it does not serve: the read stream cannot write, and the
    // write and file streams cannot read.
    char byte = 0;
    EXPECT_EQ(read.Write(&byte, 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(write.Read(&byte, 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(file.Read(&byte, 1, nullptr), E_NOTIMPL);
}

// A stream made with new deletes itself when Release brings its count to zero, so this test leaks
// nothing although it never calls delete.
TEST(Streams, AStreamOnTheHeapGoesWithItsLastReference)
{
    LMemoryWriteStream* stream = new (std::nothrow) LMemoryWriteStream;
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->AddRef(), 2u);
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(stream->Release(), 0u);  // deleted; ASan would see a leak otherwise
}

// A Read asking past the end copies what is left, reports that count and returns S_FALSE.
// SetPosition returns the bytes remaining: position 1 of 4 leaves 3. A position of 50 stops at the
// end, 4, and returns 0.
TEST(Streams, ReadingMemory)
{
    const unsigned char block[4] = {1, 2, 3, 4};
    LMemoryReadStreamInstance stream;
    ASSERT_TRUE(stream.GetReader().Attach(block, 4));
    unsigned char out[10] = {};
    ULONG read = 99;
    EXPECT_EQ(stream.Read(out, 10, &read), S_FALSE);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::memcmp(out, block, 4), 0);
    EXPECT_EQ(stream.Read(out, 10, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream.SetPosition(1), 3u);
    EXPECT_EQ(stream.Read(out, 2, nullptr), S_OK);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(stream.SetPosition(50), 0u);
    EXPECT_EQ(stream.GetReader().GetPosition(), 4u);

    // The cursor's moves stop at both ends.
    std::vector<unsigned char> hundred = Sequence(100);
    LMemoryReader& reader = stream.GetReader();
    reader.Attach(hundred.data(), 100);
    reader.SetPosition(10);
    // Skip clamps rather than wraps: -1000 from 10 stops at 0, +1000 from 95 stops at 100, and
    // INT64_MIN from the end also gives 0.
    reader.Skip(-1000);
    EXPECT_EQ(reader.GetPosition(), 0u);
    reader.SetPosition(95);
    reader.Skip(1000);
    EXPECT_EQ(reader.GetPosition(), 100u);
    EXPECT_EQ(reader.GetRemaining(), 0u);
    reader.Skip(INT64_MIN);
    EXPECT_EQ(reader.GetPosition(), 0u);
    reader.Skip(-1);
    EXPECT_EQ(reader.GetPosition(), 0u);
    reader.Skip(30);
    EXPECT_EQ(*reader.GetCurrent(), hundred[30]);
    // Clear leaves the reader with nothing attached and a size of 0.
    reader.Clear();
    EXPECT_EQ(reader.GetSize(), 0u);
}

TEST(Streams, SeekingTheReadStream)
{
    // With an unknown origin the move is ignored as well, so 7 from 40 ends at 0 and not at 7. The
    // beyond-the-end rows clamp the cursor to 100 yet fail and leave the reported value alone.
    const SeekCase cases[] = {
        {"from the end", 0, -4, STREAM_SEEK_END, true, 96},
        {"absolute", 50, 10, STREAM_SEEK_SET, true, 10},
        {"onward", 10, 5, STREAM_SEEK_CUR, true, 15},
        {"back", 10, -10, STREAM_SEEK_CUR, true, 0},
        {"to the end", 0, 100, STREAM_SEEK_SET, true, 100},
        {"an unknown origin goes to the start", 40, 7, 3, true, 0},
        // Beyond the end: the position stops at the end, later reads give
        // nothing, and the seek fails.
        {"beyond the end", 10, 200, STREAM_SEEK_SET, false, 100},
        {"beyond the end from it", 10, 1, STREAM_SEEK_END, false, 100},
        // Before the start: nothing moves.
        {"before the start", 10, -11, STREAM_SEEK_CUR, false, 10},
        {"far before the start", 10, INT64_MIN, STREAM_SEEK_CUR, false, 10},
    };
    std::vector<unsigned char> block = Sequence(100);
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh stream for each case makes c.from the only state carried into the seek.
        LMemoryReadStreamInstance stream;
        stream.GetReader().Attach(block.data(), block.size());
        stream.SetPosition(c.from);
        ULARGE_INTEGER reported;
        reported.QuadPart = kUnset;
        HRESULT result = stream.Seek(Distance(c.move), c.origin, &reported);
        EXPECT_EQ(SUCCEEDED(result), c.succeeds);
        // Seek never answers S_FALSE, so SUCCEEDED alone decides each case.
        EXPECT_NE(result, S_FALSE);
        EXPECT_EQ(reported.QuadPart, c.succeeds ? c.position : kUnset);
        EXPECT_EQ(stream.GetReader().GetPosition(), c.position);
    }
}

// The first write into the empty array sets the capacity to exactly 10. The next write needs room,
// so it grows the capacity by half: 10 + 10 / 2 = 15. Overwriting from position 0 leaves the size
// at 11, and a position past the size (12 > 11) is refused without moving the cursor.
TEST(Streams, WriteStreamGrowthAndSeeks)
{
    LArray<unsigned char> bytes;
    LMemoryWriteStreamInstance stream;
    LMemoryWriter& writer = stream.GetWriter();
    ASSERT_TRUE(writer.Attach(bytes));
    EXPECT_TRUE(bytes.IsEmpty());
    std::vector<unsigned char> data = Sequence(10);
    ULONG written = 0;
    EXPECT_EQ(stream.Write(data.data(), 10, &written), S_OK);
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(writer.GetCapacity(), 10u);
    EXPECT_EQ(writer.GetSize(), 10u);
    EXPECT_EQ(stream.WriteBytes("\xAA", 1), 1u);
    EXPECT_EQ(writer.GetCapacity(), 15u);
    EXPECT_EQ(writer.GetSize(), 11u);
    // Overwriting leaves the size.
    EXPECT_TRUE(stream.SetPosition(0));
    EXPECT_EQ(stream.WriteBytes("\x01\x02", 2), 2u);
    EXPECT_EQ(writer.GetSize(), 11u);
    EXPECT_EQ(writer.GetPosition(), 2u);
    EXPECT_FALSE(stream.SetPosition(12));
    EXPECT_EQ(writer.GetPosition(), 2u);
    std::vector<unsigned char> expected = data;
    expected[0] = 1;
    expected[1] = 2;
    expected.push_back(0xAA);
    EXPECT_EQ(Bytes(bytes), expected);
    // Growth by half the capacity at least: 15, 22, 33, ...
    for (int i = 0; i < 5; ++i)
        stream.WriteBytes(data.data(), 4);
    EXPECT_EQ(writer.GetSize(), 22u);
    EXPECT_EQ(writer.GetCapacity(), 22u);
    stream.WriteBytes(data.data(), 1);
    EXPECT_EQ(writer.GetCapacity(), 33u);

    std::vector<unsigned char> fifty = Sequence(50);
    const SeekCase cases[] = {
        {"from the end", 0, -4, STREAM_SEEK_END, true, 46},
        {"absolute", 3, 10, STREAM_SEEK_SET, true, 10},
        {"to the end", 3, 50, STREAM_SEEK_SET, true, 50},
        {"onward", 10, 5, STREAM_SEEK_CUR, true, 15},
        {"beyond the size stays", 20, 60, STREAM_SEEK_SET, false, 20},
        {"before the start stays", 20, -21, STREAM_SEEK_CUR, false, 20},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Attaching again empties the array, so each case starts from exactly the fifty bytes
        // written next. A seek outside 0 to 50 fails and keeps the position.
        stream.GetWriter().Attach(bytes);
        stream.WriteBytes(fifty.data(), 50);
        stream.SetPosition(c.from);
        ULARGE_INTEGER reported;
        reported.QuadPart = kUnset;
        HRESULT result = stream.Seek(Distance(c.move), c.origin, &reported);
        EXPECT_EQ(SUCCEEDED(result), c.succeeds);
        EXPECT_EQ(reported.QuadPart, c.succeeds ? c.position : kUnset);
        EXPECT_EQ(writer.GetPosition(), c.position);
    }
}

// The bytes belong to the array and stay there after the stream is destroyed. WriteU32BE puts the
// most significant byte first.
TEST(Streams, TheArrayKeepsItsBytesAfterTheStream)
{
    LArray<unsigned char> bytes;
    {
        LMemoryWriteStreamInstance stream;
        stream.GetWriter().Attach(bytes);
        EXPECT_TRUE(stream.WriteU32BE(0xCAFEF00Du));
    }
    EXPECT_EQ(Bytes(bytes), (std::vector<unsigned char>{0xCA, 0xFE, 0xF0, 0x0D}));
    // Attaching empties the array.
    LMemoryWriteStreamInstance again;
    again.GetWriter().Attach(bytes);
    EXPECT_EQ(bytes.GetCount(), 0u);
    again.GetWriter().Detach();
    // After Detach there is nowhere to write, so WriteBytes reports 0 bytes.
    EXPECT_EQ(again.WriteBytes("x", 1), 0u);
}

TEST(Streams, AFailedGrowthWritesNothingAndFails)
{
    LArray<unsigned char> bytes;
    LMemoryWriteStreamInstance stream;
    stream.GetWriter().Attach(bytes);
    ASSERT_EQ(stream.WriteBytes("abc", 3), 3u);
    std::vector<unsigned char> big(2000000, 0x55);
    // While scarce is in scope, the forced allocator makes the growth this two-million-byte write
    // needs fail.
    vtest::ForcedMemory scarce(vtest::kScarceMemory, vtest::kScarceMemory);
    ULONG written = 99;
    HRESULT result = stream.Write(big.data(), static_cast<ULONG>(big.size()), &written);
    // The failure writes nothing: written is 0, the capacity and position stay at 3, and the array
    // still holds "abc".
    EXPECT_TRUE(FAILED(result));
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(stream.GetWriter().GetCapacity(), 3u);
    EXPECT_EQ(stream.GetWriter().GetPosition(), 3u);
    EXPECT_EQ(Bytes(bytes), (std::vector<unsigned char>{'a', 'b', 'c'}));
}

// The writes lay values out big-endian: -2 as FF FE, 65536 as 00 01 00 00, and WriteFixedBE's 32
// bits as they are given. The reads then recover every value. From position 1, the LE reads take
// 12 34 as 0x3412 and FF FE 00 01 as 0x0100FEFF.
TEST(Streams, TypedValuesInBothByteOrders)
{
    LArray<unsigned char> bytes;
    LMemoryWriteStreamInstance out;
    out.GetWriter().Attach(bytes);
    EXPECT_TRUE(out.WriteU8(0x7F));
    EXPECT_TRUE(out.WriteU16BE(0x1234));
    EXPECT_TRUE(out.WriteS16BE(-2));
    EXPECT_TRUE(out.WriteU32BE(65536));
    EXPECT_TRUE(out.WriteFixedBE(0xFFF38000u));
    EXPECT_TRUE(out.WriteU64BE(0x0102030405060708ull));
    const std::vector<unsigned char> expected = {0x7F, 0x12, 0x34, 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xF3,
                                                 0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    ASSERT_EQ(Bytes(bytes), expected);

    LMemoryReadStreamInstance in;
    in.GetReader().Attach(bytes.GetConstData(), bytes.GetCount());
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    int16_t s16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    EXPECT_TRUE(in.ReadU8(u8));
    EXPECT_EQ(u8, 0x7F);
    EXPECT_TRUE(in.ReadU16BE(u16));
    EXPECT_EQ(u16, 0x1234);
    EXPECT_TRUE(in.ReadS16BE(s16));
    EXPECT_EQ(s16, -2);
    EXPECT_TRUE(in.ReadU32BE(u32));
    EXPECT_EQ(u32, 65536u);
    EXPECT_TRUE(in.ReadFixedBE(u32));
    EXPECT_EQ(u32, 0xFFF38000u);
    EXPECT_TRUE(in.ReadU64BE(u64));
    EXPECT_EQ(u64, 0x0102030405060708ull);
    // The same bytes little-endian.
    in.SetPosition(1);
    EXPECT_TRUE(in.ReadU16LE(u16));
    EXPECT_EQ(u16, 0x3412);
    EXPECT_TRUE(in.ReadU32LE(u32));
    EXPECT_EQ(u32, 0x0100FEFFu);
    // A short read takes what is left, unconverted, and fails.
    in.SetPosition(bytes.GetCount() - 3);
    EXPECT_FALSE(in.ReadU32BE(u32));
    EXPECT_EQ(u32, 0x00080706u);
    EXPECT_EQ(in.GetReader().GetRemaining(), 0u);
    EXPECT_FALSE(in.ReadU8(u8));
    EXPECT_EQ(u8, 0);
}

// Stat reports type STGTY_STREAM, the attached size, and zero for the mode and times. The 0xCC
// fill shows that it writes these fields. STATFLAG_NONAME leaves the name null, while
// STATFLAG_DEFAULT returns an empty name that the caller frees with CoTaskMemFree.
TEST(Streams, Stat)
{
    std::vector<unsigned char> block = Sequence(100);
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(block.data(), block.size());
    STATSTG stat;
    std::memset(&stat, 0xCC, sizeof stat);
    EXPECT_EQ(stream.Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(stat.cbSize.QuadPart, 100u);
    EXPECT_EQ(stat.grfMode, 0u);
    EXPECT_EQ(stat.mtime.dwLowDateTime, 0u);
    EXPECT_EQ(stream.Stat(&stat, STATFLAG_DEFAULT), S_OK);
    ASSERT_NE(stat.pwcsName, nullptr);
    EXPECT_EQ(stat.pwcsName[0], 0);
    CoTaskMemFree(stat.pwcsName);

    LArray<unsigned char> bytes;
    LMemoryWriteStreamInstance write;
    write.GetWriter().Attach(bytes);
    write.WriteBytes(block.data(), 33);
    EXPECT_EQ(write.Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 33u);
    // A null STATSTG gives STG_E_INVALIDPOINTER.
    EXPECT_EQ(write.Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
}

// CopyTo moves 18000 of the 20000 bytes with S_OK. Asking for 5000 more then gets only the last
// 2000 and S_FALSE, and together the copies rebuild the source. A null target gives E_POINTER, and
// the target's reference count is back at 1 afterwards.
TEST(Streams, CopyingToAnotherStream)
{
    std::vector<unsigned char> block = Sequence(20000);
    LMemoryReadStreamInstance source;
    source.GetReader().Attach(block.data(), block.size());
    LArray<unsigned char> bytes;
    LMemoryWriteStreamInstance target;
    target.GetWriter().Attach(bytes);
    ULARGE_INTEGER wanted, read, written;
    wanted.QuadPart = 18000;
    EXPECT_EQ(source.CopyTo(&target, wanted, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 18000u);
    EXPECT_EQ(written.QuadPart, 18000u);
    // The rest: the source ends before what is asked.
    wanted.QuadPart = 5000;
    EXPECT_EQ(source.CopyTo(&target, wanted, &read, &written), S_FALSE);
    EXPECT_EQ(read.QuadPart, 2000u);
    EXPECT_EQ(written.QuadPart, 2000u);
    EXPECT_EQ(Bytes(bytes), block);
    EXPECT_EQ(source.CopyTo(nullptr, wanted, &read, &written), E_POINTER);
    EXPECT_EQ(target.GetReferenceCount(), 1);

    // A target that fails its write fails the copy.
    LFileStreamInstance file;
    ASSERT_TRUE(file.GetFile().Create(u"C:\\copy.bin", 0));
    source.SetPosition(0);
    // The file takes 10000 bytes and then fails with ERROR_DISK_FULL. Read counts the 16384 bytes
    // already taken from the source, while written stops at what the file accepted, and that file
    // error becomes the result.
    winplat::test::FailFileWritesAfter(10000);
    wanted.QuadPart = 20000;
    HRESULT result = source.CopyTo(&file, wanted, &read, &written);
    winplat::test::ClearFileFaults();
    EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(read.QuadPart, 16384u);
    EXPECT_EQ(written.QuadPart, 10000u);
}

// WriteUInt16 and WriteUInt32 write low byte first, so 0x4D42 lands as "BM" and 0x36 as 36 00 00
// 00. "pixels" then ends the file at 12. The 0x37 written at 2 replaces the 0x36, and end - 2
// gives 10.
TEST(Streams, FileStreamWritesAndSeeks)
{
    {
        LFileStreamInstance stream;
        ASSERT_TRUE(stream.GetFile().Create(u"C:\\page.bmp", 3000));
        EXPECT_TRUE(stream.WriteUInt16(0x4D42));
        EXPECT_TRUE(stream.WriteUInt32(0x00000036u));
        ULONG written = 0;
        EXPECT_EQ(stream.Write("pixels", 6, &written), S_OK);
        EXPECT_EQ(written, 6u);
        ULARGE_INTEGER position;
        EXPECT_EQ(stream.Seek(Distance(2), STREAM_SEEK_SET, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 2u);
        EXPECT_EQ(stream.Write("\x37", 1, nullptr), S_OK);
        EXPECT_EQ(stream.Seek(Distance(-2), STREAM_SEEK_END, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 10u);
        EXPECT_EQ(stream.Seek(Distance(1), STREAM_SEEK_CUR, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 11u);
        // Beyond the end is allowed; before the start is refused.
        EXPECT_EQ(stream.Seek(Distance(20), STREAM_SEEK_SET, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 20u);
        position.QuadPart = kUnset;
        EXPECT_TRUE(FAILED(stream.Seek(Distance(-21), STREAM_SEEK_CUR, &position)));
        EXPECT_EQ(position.QuadPart, kUnset);
        // As with the memory streams, an unknown origin seeks to 0 whatever the distance.
        EXPECT_EQ(stream.Seek(Distance(5), 3, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 0u);
        EXPECT_TRUE(stream.SeekTo(12));
        EXPECT_EQ(stream.WriteBytes("!", 1), 1u);
        EXPECT_EQ(stream.GetFile().GetPosition(), 13u);
        STATSTG stat;
        EXPECT_EQ(stream.Stat(&stat, STATFLAG_NONAME), S_OK);
        EXPECT_EQ(stat.cbSize.QuadPart, 13u);
        // Exactly one file is open while the stream lives and none after its scope, so destroying
        // the stream closes its file.
        EXPECT_EQ(winplat::test::CountOpenFiles(), 1u);
    }
    // The stream closed its file.
    EXPECT_EQ(winplat::test::CountOpenFiles(), 0u);
    EXPECT_EQ(ReadBytes(u"C:\\page.bmp"), std::string("BM\x37\0\0\0pixels!", 13));
}

TEST(Streams, FileStreamFailuresAreErrors)
{
    LFileStreamInstance stream;
    ASSERT_TRUE(stream.GetFile().Create(u"C:\\full.bmp", 0));
    // Three bytes get in before the fault. Write returns the disk-full HRESULT and reports those 3
    // bytes, the next write reports 0, and the typed writes return false.
    winplat::test::FailFileWritesAfter(3);
    ULONG written = 99;
    HRESULT result = stream.Write("abcdef", 6, &written);
    EXPECT_TRUE(FAILED(result));
    EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(stream.Write("g", 1, &written), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(stream.WriteUInt16(1));
    EXPECT_FALSE(stream.WriteUInt32(1));
    winplat::test::ClearFileFaults();

    // A failing seek returns HRESULT_FROM_WIN32(ERROR_SEEK) and leaves the reported position
    // unwritten. SeekTo fails too, and the file position is still 3 once the faults are cleared.
    winplat::test::FailFileSeeksAfter(0);
    ULARGE_INTEGER position;
    position.QuadPart = kUnset;
    result = stream.Seek(Distance(0), STREAM_SEEK_SET, &position);
    EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_SEEK));
    EXPECT_EQ(position.QuadPart, kUnset);
    EXPECT_FALSE(stream.SeekTo(0));
    winplat::test::ClearFileFaults();
    EXPECT_EQ(stream.GetFile().GetPosition(), 3u);

    // Without a file every write fails.
    LFileStreamInstance closed;
    EXPECT_TRUE(FAILED(closed.Write("x", 1, &written)));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(closed.Write("", 0, &written), S_OK);
}

}  // namespace
