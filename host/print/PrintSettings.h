#pragma once
// The settings the UI plug-in would hand the rendering plug-in for a job,
// written by the print host in its place, and the one value the rendering
// plug-in hands back (ActualFileName). All are values of
// HKEY_CURRENT_USER\Software\Wendrak Software\ZizudeDEZ\Settings, written
// with the types the plug-ins read: FileName and flags REG_SZ, PaperSize
// REG_DWORD.
#include <string>

#include "winplat/registry.h"
#include "winplat/types.h"

// The Windows form of a host path: a Windows path ("C:\a.pdf", "Z:/b.pdf")
// as it is; a host path made absolute against the current folder, then
// under Z:, which is the host's "/" ("/tmp/a.pdf" gives "Z:\tmp\a.pdf").
std::u16string PrintWindowsPath(const std::string& path);
// How many characters the path is in its Windows form (PrintWindowsPath),
// a name on a drive without its root ("Z:out\a.pdf") counted as the whole
// path it names in that drive's current folder, as the plug-ins take it.
size_t PrintWindowsPathLength(const std::string& path);
// The full Windows name of the file a path names, as Windows resolves it
// (drive-relative names against their drive's current folder, "." and
// "..", trailing dots and spaces dropped), however long; the path itself
// when it cannot.
std::u16string PrintFullPath(const std::u16string& path);
// The most characters a path the host hands over may have: a Windows path
// holds 259, and the save-as dialog's buffer (nMaxFile 259 with its
// terminator) takes one less.
constexpr size_t kPrintLongestPath = 259;
constexpr size_t kPrintLongestDialogPath = 258;
// The host form of a Windows path under Z: ("Z:\tmp\a.pdf" gives
// "/tmp/a.pdf"); any other path as it is, in UTF-8.
std::string PrintHostPath(const std::u16string& path);

// Each answers whether the value was written (PrintRegistryProblem says why
// not).
bool PutPrintFileName(const std::u16string& path);
bool PutPrintPaperSize(DWORD paperSize);
// Sets or clears bit 0 (raster pages) of flags, keeping its other bits.
bool PutPrintRasterPages(bool raster);
// What is wrong with the registry after a call that failed: the store's
// own word, naming the database, or the Windows error.
std::string PrintRegistryProblem(LSTATUS status);
// The status of the last Put.
LSTATUS GetPrintRegistryStatus();
// ActualFileName as the plug-ins of this process last wrote it; "" when
// they wrote none.
std::u16string GetPrintActualFileName();

// UTF-16 to UTF-8, for messages and the standard output, and back.
std::string PrintUtf8(const std::u16string& text);
std::u16string PrintUtf16(const std::string& text);
