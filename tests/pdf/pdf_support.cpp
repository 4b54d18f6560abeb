/*
 * Test helpers that run the real PDF readers as shell commands and inspect written files on the
 * host. RunCommand captures a tool's exit status and both outputs through files in a scratch
 * folder, and HasTool, the Expect checks and RenderFirstPage build on it, reporting through gtest.
 * The cross-reference check reads only the file's last 4096 bytes plus small reads at each offset
 * through ReadAt, NumberAfter and ReadNumber. ObjectText, StreamData and PageContentPieces instead
 * search a file already read whole, inflating deflated pieces with the linked zlib. The rest turn
 * host paths into Z: paths and record a zlib path in the registry.
 */
#include "pdf_support.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "winplat/registry.h"

namespace pdftest {

namespace {

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Host path to its Z: form.
std::u16string WindowsPathOfHost(const std::string& host)
{
    std::u16string path = u"Z:";
    for (char c : host)
        path.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
    return path;
}

// count bytes at offset of an open host file, fewer at its end.
std::string ReadAt(std::ifstream& in, uint64_t offset, size_t count)
{
    // Clears the eof or fail state left by an earlier short read, without which the seek and the
    // read would do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(count, '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// The decimal number at text[at], its digits' end in *end; false when no
// digit is there.
bool ReadNumber(const std::string& text, size_t at, uint64_t* value, size_t* end)
{
    // For "12 0" at 0 the loop reads 1 then 2, leaving value 12 and end 2; a non-digit at at
    // leaves value 0 and returns false.
    size_t i = at;
    uint64_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        number = number * 10 + static_cast<uint64_t>(text[i++] - '0');
    *value = number;
    *end = i;
    return i > at;
}

// The number after the last occurrence of key in text; false when absent.
bool NumberAfter(const std::string& text, const std::string& key, uint64_t* value)
{
    // rfind takes the last occurrence, so in the xref tail the key nearest the file's end wins;
    // the number must start right after the key.
    size_t at = text.rfind(key);
    size_t end = 0;
    return at != std::string::npos && ReadNumber(text, at + key.size(), value, &end);
}

uint64_t HostFileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

OutputFile MakeOutputFile(const std::string& name)
{
    // With root "/r" and name "a.pdf" the pair is C:\a.pdf and /r/drive_c/a.pdf; an unset
    // WINPLAT_ROOT leaves the host path starting at /drive_c/.
    const char* root = getenv("WINPLAT_ROOT");
    OutputFile file;
    file.windowsPath = u"C:\\" + Widen(name);
    file.hostPath = std::string(root ? root : "") + "/drive_c/" + name;
    return file;
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool HostFileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

ToolRun RunCommand(const std::string& commandLine)
{
    ToolRun run;
    vtest::TempDir scratch("pdf-tool");
    std::string outPath = scratch.Join("out");
    std::string errPath = scratch.Join("err");
    // Both outputs go to files in a scratch folder, their paths in single quotes, and standard
    // input comes from /dev/null so a tool that reads it sees end of file instead of waiting.
    std::string full = commandLine + " >'" + outPath + "' 2>'" + errPath + "' </dev/null";
    int status = system(full.c_str());
    // A command ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadHostFile(outPath);
    run.err = ReadHostFile(errPath);
    return run;
}

bool HasTool(const char* name)
{
    // command -v is the shell's own lookup and exits 0 only when the name resolves.
    return RunCommand(std::string("command -v ") + name).exitCode == 0;
}

void ExpectReadersPresent()
{
    for (const char* tool : {"qpdf", "pdfinfo", "mutool"})
        EXPECT_TRUE(HasTool(tool)) << tool << " is not on PATH: run scripts/setup.sh (packages qpdf, "
                                   << "poppler-utils, mupdf-tools)";
}

void ExpectQpdfClean(const std::string& hostPath)
{
    ASSERT_TRUE(HasTool("qpdf")) << "qpdf is not on PATH: run scripts/setup.sh";
    ToolRun run = RunCommand("qpdf --check '" + hostPath + "'");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("WARNING"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("No syntax or stream encoding errors found"), std::string::npos) << run.out;
}

void ExpectMutoolRenders(const std::string& hostPath)
{
    ASSERT_TRUE(HasTool("mutool")) << "mutool is not on PATH: run scripts/setup.sh";
    // Without an output file mutool renders every page and keeps nothing.
    ToolRun run = RunCommand("mutool draw -q -r 9 '" + hostPath + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A mutool built without colour management says so once for the
    // pages' transparency groups, whatever the file; that line is about
    // the reader, every other line is about the file.
    const std::string noIcc = "warning: ICC support is not available\n";
    std::string err = run.err;
    // Only a first line equal to the warning is removed; the same text anywhere else still fails
    // the check.
    if (err.compare(0, noIcc.size(), noIcc) == 0)
        err.erase(0, noIcc.size());
    EXPECT_EQ(err, "");
}

long Raster::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    // Three bytes a pixel, rows of width pixels: with width 4, (1, 2) starts at byte (2 * 4 + 1) *
    // 3 = 27.
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    auto channel = [&](size_t i) { return static_cast<long>(static_cast<unsigned char>(rgb[at + i])); };
    return channel(0) << 16 | channel(1) << 8 | channel(2);
}

Raster RenderFirstPage(const std::string& hostPath)
{
    Raster raster;
    EXPECT_TRUE(HasTool("pdftoppm")) << "pdftoppm is not on PATH: run scripts/setup.sh";
    std::string prefix = hostPath + ".page";
    // -singlefile makes pdftoppm write prefix.ppm with no page number in the name, which the read
    // below relies on.
    ToolRun run = RunCommand("pdftoppm -r 72 -f 1 -l 1 -singlefile '" + hostPath + "' '" + prefix + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // P6, width, height, 255, one white-space byte, then the rows.
    std::string image = ReadHostFile(prefix + ".ppm");
    std::istringstream header(image);
    std::string magic;
    int maximum = 0;
    if (!(header >> magic >> raster.width >> raster.height >> maximum) || magic != "P6" || maximum != 255) {
        ADD_FAILURE() << "pdftoppm wrote no P6 image";
        return Raster();
    }
    // After >> reads the maximum, the stream stands on the single white-space byte before the
    // rows, so one more byte is skipped.
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    // A 2 by 3 image has 18 bytes of rows; a shorter file fails instead of being read past its
    // end.
    size_t size = static_cast<size_t>(raster.width) * raster.height * 3;
    if (image.size() < start + size) {
        ADD_FAILURE() << "pdftoppm's image is cut short";
        return Raster();
    }
    raster.rgb = image.substr(start, size);
    return raster;
}

void ExpectPdfinfoPages(const std::string& hostPath, int pages, PageSize size)
{
    ASSERT_TRUE(HasTool("pdfinfo")) << "pdfinfo is not on PATH: run scripts/setup.sh";
    ToolRun run = RunCommand("pdfinfo '" + hostPath + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // "Pages:           3", the words apart by any number of spaces.
    std::istringstream info(run.out);
    std::string line;
    int counted = -1;
    while (std::getline(info, line)) {
        std::istringstream words(line);
        std::string key;
        if (words >> key && key == "Pages:")
            words >> counted;
    }
    EXPECT_EQ(counted, pages) << run.out;
    // The first run only counts pages; asking for pages 1 to N makes pdfinfo print one size line
    // for each.
    run = RunCommand("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + hostPath + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // "Page    1 size:  612 x 791 pts", one line a page.
    std::istringstream lines(run.out);
    int seen = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string page, sizeWord, by, unit;
        int number = 0;
        double width = 0, height = 0;
        if (!(words >> page >> number >> sizeWord) || page != "Page" || sizeWord != "size:")
            continue;
        ++seen;
        words >> width >> by >> height >> unit;
        EXPECT_EQ(number, seen) << line;
        EXPECT_EQ(width, size.width) << line;
        EXPECT_EQ(height, size.height) << line;
        EXPECT_EQ(unit, "pts") << line;
    }
    EXPECT_EQ(seen, pages);
}

void ExpectXrefPointsAtObjects(const std::string& hostPath)
{
    uint64_t size = HostFileSize(hostPath);
    ASSERT_GT(size, 0u) << hostPath;
    std::ifstream file(hostPath, std::ios::binary);
    ASSERT_TRUE(file) << hostPath;
    // Only the last 4096 bytes are searched for the trailer and startxref; a shorter file is read
    // whole from offset 0.
    uint64_t tailStart = size > 4096 ? size - 4096 : 0;
    std::string tail = ReadAt(file, tailStart, 4096);
    uint64_t entries = 0;
    uint64_t root = 0;
    uint64_t xref = 0;
    ASSERT_TRUE(NumberAfter(tail, "trailer\r\n<</Size ", &entries)) << tail;
    ASSERT_TRUE(NumberAfter(tail, " /Root ", &root)) << tail;
    ASSERT_TRUE(NumberAfter(tail, "startxref\r\n", &xref)) << tail;
    std::string ending = "startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n";
    ASSERT_GE(tail.size(), ending.size());
    // The file must end exactly with startxref, the same offset and %%EOF, with nothing after
    // them.
    EXPECT_EQ(tail.substr(tail.size() - ending.size()), ending) << "the file ends after %%EOF";
    ASSERT_GT(entries, 0u);
    EXPECT_LT(root, entries);
    // "xref", the subsection line, then 20 bytes an entry.
    std::string head = ReadAt(file, xref, 64);
    // The subsection must start at object 0 and cover /Size entries, its first entry being the
    // free head of object 0.
    std::string expectedHead = "xref\r\n0 " + std::to_string(entries) + "\r\n0000000000 65535 f\r\n";
    ASSERT_EQ(head.substr(0, expectedHead.size()), expectedHead);
    uint64_t first = xref + expectedHead.size();
    // Entry 0 was read with the head, so entries - 1 lines remain: with /Size 5 that is 4 entries,
    // 80 bytes.
    std::string table = ReadAt(file, first, static_cast<size_t>((entries - 1) * 20));
    ASSERT_EQ(table.size(), (entries - 1) * 20) << "the table is cut short";
    for (uint64_t number = 1; number < entries; ++number) {
        std::string line = table.substr(static_cast<size_t>((number - 1) * 20), 20);
        uint64_t offset = 0;
        size_t end = 0;
        // Each line is a ten-digit offset followed by " 00000 n\r\n", ten bytes more, which makes
        // its 20.
        ASSERT_TRUE(ReadNumber(line, 0, &offset, &end) && end == 10 && line.substr(10) == " 00000 n\r\n")
            << "entry " << number << ": " << line;
        std::string object = std::to_string(number) + " 0 obj";
        EXPECT_EQ(ReadAt(file, offset, object.size()), object) << "entry " << number;
        // The bytes before an object end a line (or the header).
        if (offset >= 2) {
            EXPECT_EQ(ReadAt(file, offset - 2, 2), "\r\n") << "entry " << number;
        }
    }
}

std::string ObjectText(const std::string& file, int number)
{
    std::string open = std::to_string(number) + " 0 obj";
    size_t at = 0;
    // The object's own line start, not the end of "11 0 obj" for object 1.
    while ((at = file.find(open, at)) != std::string::npos) {
        // Object 1's text also occurs inside "11 0 obj" after the first 1; only a match at the
        // file start or right after a line feed is taken.
        if (at == 0 || file[at - 1] == '\n')
            break;
        at += open.size();
    }
    if (at == std::string::npos)
        return "";
    size_t start = at + open.size();
    size_t end = file.find("\r\nendobj\r\n", start);
    return end == std::string::npos ? "" : file.substr(start, end - start);
}

std::string StreamData(const std::string& file, int number)
{
    std::string object = ObjectText(file, number);
    uint64_t length = 0;
    size_t start = object.find("\r\nstream\r\n");
    // The /Length is looked for only before the stream keyword, so a number inside the data cannot
    // be taken; without the keyword the search text is empty and "" returns.
    if (!NumberAfter(object.substr(0, start == std::string::npos ? 0 : start), "/Length ", &length))
        return "";
    // 10 is the length of "\r\nstream\r\n", so the data starts at its first byte.
    return object.substr(start + 10, static_cast<size_t>(length));
}

std::vector<std::string> PageContentPieces(const std::string& file)
{
    std::vector<std::string> pieces;
    size_t page = file.find("<</Type/Page /Parent");
    size_t contents = page == std::string::npos ? page : file.find("/Contents [", page);
    if (contents == std::string::npos)
        return pieces;
    size_t end = file.find(']', contents);
    std::istringstream list(file.substr(contents + 11, end - contents - 11));
    int number = 0;
    std::string generation;
    std::string reference;
    while (list >> number >> generation >> reference) {
        // When the file holds "0 0 cm\r\nq", object 1 is taken as the scaling piece and left out.
        if (number == 1 && file.find("0 0 cm\r\nq") != std::string::npos)
            continue;
        std::string data = StreamData(file, number);
        std::string plain = data;
        if (ObjectText(file, number).find("/FlateDecode") != std::string::npos && !Inflate(data, &plain))
            plain.clear();
        pieces.push_back(plain);
    }
    return pieces;
}

bool Inflate(const std::string& packed, std::string* out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    out->clear();
    char buffer[65536];
    int result = Z_OK;
    // Each round refills the 64 KiB buffer and appends what inflate wrote; the loop goes on while
    // inflate returns Z_OK and stops at the stream's end or an error.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out->append(buffer, sizeof buffer - stream.avail_out);
    }
    // Whole means the stream ended and no input is left over, so bytes after a complete stream
    // also give false.
    bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

std::u16string HostZlibWindowsPath()
{
    Dl_info info{};
    // dladdr names the shared object that defines zlibVersion, which is the zlib this test is
    // linked with.
    if (!dladdr(reinterpret_cast<void*>(&zlibVersion), &info) || !info.dli_fname)
        return u"";
    // realpath resolves symbolic links to the file itself; when it fails the name from dladdr is
    // used as given.
    char* real = realpath(info.dli_fname, nullptr);
    std::string host = real ? real : info.dli_fname;
    free(real);
    return WindowsPathOfHost(host);
}

std::string DeflatedByZlib(const std::string& bytes)
{
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), 9) != Z_OK)
        return "";
    out.resize(size);
    return out;
}

uint64_t Fnv1a(const std::string& bytes)
{
    // 64-bit FNV-1a: starting from the offset basis, each byte is xored in and the hash is then
    // multiplied by the FNV prime.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool ZlibMakesPinnedBytes()
{
    return std::string(zlibVersion()) == "1.2.13";
}

std::u16string BuildModuleWindowsPath(const std::string& fileName)
{
    return WindowsPathOfHost(std::string(VELLUM_BINARY_DIR) + "/lib/" + fileName);
}

void RegisterZlibPath(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, u"Software\\Wendrak Software\\Components\\zlib1x64", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The REG_SZ size is in bytes and includes the terminating null: a 10-character path takes 22
    // bytes.
    EXPECT_EQ(RegSetValueExW(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

}  // namespace pdftest
