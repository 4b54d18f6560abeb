// A file that grows past 2 GiB, as a raster PDF without zlib does after
// about 90 pages: the offsets of the objects behind that point, the
// cross-reference table and the /Parent patch stay right.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace {

constexpr uint64_t kImageBytes = (uint64_t{2} << 30) + 12345;  // past 2 GiB

// The stream's bytes: one resident block of 64 MiB of zeros mapped again
// and again into one range, so that 2 GiB of input cost 64 MiB of memory
// and no page faults while they are written.
class RepeatedBlock
{
public:
    explicit RepeatedBlock(uint64_t size)
    {
        const uint64_t block = uint64_t{64} << 20;
        length_ = (size + block - 1) / block * block;
        int fd = memfd_create("stream-bytes", 0);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(block)) != 0)
            return;
        void* range = mmap(nullptr, length_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range != MAP_FAILED) {
            base_ = static_cast<char*>(range);
            for (uint64_t at = 0; at < length_ && base_; at += block) {
                if (mmap(base_ + at, block, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd, 0) == MAP_FAILED)
                    Release();
            }
        }
        close(fd);
    }
    ~RepeatedBlock() { Release(); }
    bool IsValid() const { return base_ != nullptr; }
    const char* Get() const { return base_; }

private:
    void Release()
    {
        if (base_)
            munmap(base_, length_);
        base_ = nullptr;
    }

    char* base_ = nullptr;
    uint64_t length_ = 0;
};

// A file of 2 GiB is written in memory: to disk the kernel alone takes tens
// of seconds for it. Without room there the test is skipped, saying why.
const char kMemoryFolder[] = "/dev/shm";

TEST(DocumentLarge, OffsetsPast2GiBAreWrittenInFull)
{
    struct statvfs disk;
    uint64_t room = 0;
    if (statvfs(kMemoryFolder, &disk) == 0)
        room = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
    if (room < kImageBytes + (uint64_t{1} << 30))
        GTEST_SKIP() << "needs 3 GiB free in " << kMemoryFolder << ", has " << (room >> 20) << " MiB";
    std::string name = "vellum-large-" + std::to_string(getpid()) + ".pdf";
    pdftest::OutputFile out;
    out.hostPath = std::string(kMemoryFolder) + "/" + name;
    out.windowsPath = u"Z:\\dev\\shm\\" + std::u16string(name.begin(), name.end());

    RepeatedBlock zeros(kImageBytes);
    ASSERT_TRUE(zeros.IsValid());
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        char dictionary[64];
        snprintf(dictionary, sizeof dictionary, "<</Length %llu>>", static_cast<unsigned long long>(kImageBytes));
        document.WriteStreamObject(dictionary, zeros.Get(), kImageBytes);
        document.EndPage();
        EXPECT_TRUE(document.FinishDocument());
    }

    pdftest::ExpectXrefPointsAtObjects(out.hostPath);
    std::ifstream file(out.hostPath, std::ios::binary);
    file.seekg(-1024, std::ios::end);
    std::string tail(1024, '\0');
    file.read(&tail[0], 1024);
    // The page (2) and everything after it lie beyond 2^31.
    // Header, "1 0 obj", the dictionary, "\r\nstream\r\n", the bytes,
    // "\r\nendstream", "\r\nendobj\r\n".
    uint64_t page = 15 + 7 + (12 + std::to_string(kImageBytes).size()) + 10 + kImageBytes + 11 + 10;
    EXPECT_NE(tail.find("2 0 obj<</Type/Page /Parent 3          0 R "), std::string::npos) << tail;
    EXPECT_NE(tail.find(std::to_string(page) + " 00000 n\r\n"), std::string::npos) << tail;
    unlink(out.hostPath.c_str());
}

}  // namespace
