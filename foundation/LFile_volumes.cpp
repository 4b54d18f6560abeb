// LFile: free space, capacity and the file system of volumes (LFile.h).
#include "foundation/LFile.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LTrace.h"
#include "winplat/crt.h"

namespace {

// The largest signed 64-bit value, returned when a volume query fails.
constexpr uint64_t kUnknownSize = 0x7FFFFFFFFFFFFFFFull;

}  // namespace

uint64_t LFile::GetDriveFreeSpace(const WCHAR* path)
{
    ULARGE_INTEGER free{};
    // The first output is the free space this caller may use, which can be less than the volume's
    // free space under quotas.
    if (!GetDiskFreeSpaceExW(path, &free, nullptr, nullptr)) {
        LTrace("LFile::GetDriveFreeSpace GetDiskFreeSpaceEx failed ");
        return kUnknownSize;
    }
    return free.QuadPart;
}

uint64_t LFile::GetDriveCapacity(const WCHAR* path)
{
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(path, nullptr, &total, nullptr)) {
        LTrace("LFile::GetDriveCapacity GetDiskFreeSpaceEx failed ");
        return kUnknownSize;
    }
    return total.QuadPart;
}

void LFile::GetVolumeFormat(WCHAR* buffer, const WCHAR* root)
{
    // Only the file system name is asked for, into buffer of kLNameSize characters; on failure
    // buffer is "".
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, buffer, static_cast<DWORD>(kLNameSize))) {
        LTrace("LFile::GetVolumeFormat   GetVolumeInformation failed: ");
        buffer[0] = 0;
    }
}

// Maps the file system name to a class by exact, case-sensitive match. "FAT32" gives 1 and "FAT"
// gives 0, while a failed query ("") or a name not listed, such as "ReFS", gives 2.
uint8_t LFile::GetVolumeClass(const WCHAR* path)
{
    WCHAR name[kLNameSize];
    GetVolumeFormat(name, path);
    static const struct {
        const WCHAR* name;
        uint8_t volumeClass;
    } kClasses[] = {{u"", 2},       {u"NTFS", 2},  {u"FAT32", 1}, {u"exFAT", 2}, {u"FAT16B", 1},
                    {u"FAT16", 0},  {u"FAT12", 0}, {u"FAT", 0},   {u"HFS", 2}};
    for (const auto& entry : kClasses)
        if (crt::wcscmp(name, entry.name) == 0)
            return entry.volumeClass;
    return 2;
}
