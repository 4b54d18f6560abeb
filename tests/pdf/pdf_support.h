#pragma once
// Helpers of the PDF writer tests: output files under drive C: with their
// host paths for the real readers, the readers themselves (qpdf, pdfinfo,
// mutool) run as programs, the cross-reference check, the host's zlib
// registered as the zlib DLL, and inflating streams back with the host's
// zlib linked into the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "winplat/registry.h"
#include "winplat/types.h"

namespace pdftest {

// A file in the test's drive C: (the test process's own platform root).
struct OutputFile {
    std::u16string windowsPath;  // "C:\name"
    std::string hostPath;        // the same file on the host
};
OutputFile MakeOutputFile(const std::string& name);

// The whole file, "" when it cannot be read.
std::string ReadHostFile(const std::string& path);
bool HostFileExists(const std::string& path);

// What a program printed and how it ended.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs a command line through the shell, with both outputs kept.
ToolRun RunCommand(const std::string& commandLine);
// Whether a program is on PATH; a test that needs it fails with a clear
// message (see ExpectReadersPresent) instead of skipping.
bool HasTool(const char* name);
// Fails the test unless qpdf, pdfinfo and mutool are all on PATH.
void ExpectReadersPresent();

// The checks of the real readers, each reported through gtest:
// qpdf --check exits 0 and prints no warning;
void ExpectQpdfClean(const std::string& hostPath);
// mutool draw renders every page without a word on standard error;
void ExpectMutoolRenders(const std::string& hostPath);
// The first page as pdftoppm renders it at 72 dpi (one pixel a point),
// 8-bit RGB rows from the top left; empty when it could not be rendered,
// with pdftoppm's complaint reported through gtest.
struct Raster {
    int width = 0;
    int height = 0;
    std::string rgb;
    // The pixel at (x, y) as 0xRRGGBB; -1 outside the raster.
    long Pixel(int x, int y) const;
};
Raster RenderFirstPage(const std::string& hostPath);
// pdfinfo's page count and the size of every page, in points (at least
// one page: poppler opens no document without one).
struct PageSize {
    int width;
    int height;
};
void ExpectPdfinfoPages(const std::string& hostPath, int pages, PageSize size);

// Every in-use entry of the cross-reference table points at "N 0 obj" of
// its own number, the table starts where startxref says and has as many
// entries as the trailer's /Size. Works on the file's tail and a read at
// each offset, so large files need no copy in memory.
void ExpectXrefPointsAtObjects(const std::string& hostPath);

// The bytes between "N 0 obj" and the following "endobj", "" when absent.
std::string ObjectText(const std::string& file, int number);
// The stream data of object N, cut at its /Length.
std::string StreamData(const std::string& file, int number);
// The content pieces of the first page in /Contents order (the scaling
// object left out), each inflated when it was deflated; a piece that
// cannot be read is "".
std::vector<std::string> PageContentPieces(const std::string& file);
// Inflates zlib-format bytes with the host's zlib; false when they are not
// a whole zlib stream.
bool Inflate(const std::string& packed, std::string* out);
// zlib's own deflate of the bytes at level 9, as compress2 makes it.
std::string DeflatedByZlib(const std::string& bytes);

// The host's libz as a Windows path ("Z:\...\libz.so.1"), found from the
// zlib linked into the test.
std::u16string HostZlibWindowsPath();
// A module of the build's library folder as a Windows path.
std::u16string BuildModuleWindowsPath(const std::string& fileName);
// Records path as the zlib DLL's component path, under HKLM or HKCU.
void RegisterZlibPath(HKEY root, const std::u16string& path);
// The host's zlib registered as setup does it.
inline void RegisterHostZlib() { RegisterZlibPath(HKEY_LOCAL_MACHINE, HostZlibWindowsPath()); }

// FNV-1a of a file's bytes, for files pinned whole.
uint64_t Fnv1a(const std::string& bytes);
// Whether the host's zlib is the release the pinned deflated files were
// recorded with: another release may choose other matches, so a whole
// file's hash is only compared there.
bool ZlibMakesPinnedBytes();

}  // namespace pdftest
