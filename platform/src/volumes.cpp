// Free space and the description of volumes.
#include <errno.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cstring>
#include <map>
#include <mutex>

#include "file_errors.h"
#include "file_path_argument.h"
#include "path_map.h"
#include "test_state.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/testing_shell.h"

namespace winplat {
namespace {

// The name Windows shows for a host file system: the Windows names of the
// file systems Windows has, the host's own name for the others.
const char16_t* FileSystemName(unsigned long type)
{
    // The key is statfs's f_type. Any type not listed is reported as "unknown".
    switch (type) {
    case 0x4d44: return u"FAT32";  // vfat and msdos
    case 0x2011BAB0: return u"exFAT";
    case 0x5346544e: return u"NTFS";
    case 0xEF53: return u"ext4";
    case 0x01021994: return u"tmpfs";
    case 0x9123683E: return u"btrfs";
    case 0x58465342: return u"xfs";
    case 0x794c7630: return u"overlay";
    default: return u"unknown";
    }
}

// A null folder means the current directory, ".".
DWORD FreeSpace(LPCWSTR folder, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total, PULARGE_INTEGER total_free)
{
    std::string host;
    DWORD error = MapPathArgument(folder ? folder : u".", &host);
    if (error != ERROR_SUCCESS)
        return error;
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno);
    // A path to a file rather than a folder fails with ERROR_DIRECTORY.
    if (!S_ISDIR(st.st_mode))
        return ERROR_DIRECTORY;
    struct statvfs vfs;
    if (statvfs(host.c_str(), &vfs) != 0)
        return Win32ErrorFromErrno(errno);
    // statvfs counts blocks in f_frsize units, and f_bsize is the fallback when that is 0. With a
    // 4096-byte unit and f_bavail 1000, free_to_caller is 4,096,000. Each output pointer may be
    // null.
    ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    if (free_to_caller)
        free_to_caller->QuadPart = vfs.f_bavail * unit;
    if (total)
        total->QuadPart = vfs.f_blocks * unit;
    if (total_free)
        total_free->QuadPart = vfs.f_bfree * unit;
    return ERROR_SUCCESS;
}

// A null buffer means the caller doesn't want this name, so it counts as success. Otherwise size
// must leave room for the terminator: "NTFS" needs 5, and a size of 4 fails.
bool CopyName(const std::u16string& text, LPWSTR buffer, DWORD size)
{
    if (!buffer)
        return true;
    if (size <= text.size())
        return false;
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return true;
}

// File-system names a test set per root ("C:\\"), upper-cased.
struct VolumeOverrides {
    std::mutex lock;
    // The keys are RootKey forms of normalized roots.
    std::map<std::u16string, std::u16string> names;
};

VolumeOverrides& Overrides()
{
    static VolumeOverrides overrides;
    return overrides;
}

// Upper-cases ASCII letters only, so "c:\\" and "C:\\" find the same override.
std::u16string RootKey(std::u16string root)
{
    for (WCHAR& c : root)
        if (c >= 'a' && c <= 'z')
            c = static_cast<WCHAR>(c - 'a' + 'A');
    return root;
}

// Leaves name as it is when no override is set for the root.
void OverriddenFileSystemName(const std::u16string& root, std::u16string* name)
{
    VolumeOverrides& overrides = Overrides();
    std::lock_guard<std::mutex> guard(overrides.lock);
    auto it = overrides.names.find(RootKey(root));
    if (it != overrides.names.end())
        *name = it->second;
}

DWORD DescribeVolume(LPCWSTR root, LPWSTR volume_name, DWORD volume_name_size, LPDWORD serial_number,
                     LPDWORD max_component_length, LPDWORD file_system_flags, LPWSTR file_system_name,
                     DWORD file_system_name_size)
{
    std::u16string full;
    if (root) {
        DWORD error = NormalizeWindowsPath(root, &full);
        if (error != ERROR_SUCCESS)
            return error;
        size_t n = 0;
        while (root[n])
            ++n;
        // Only a normalized form of exactly three characters, a drive root such as "C:\\", is
        // accepted. A deeper folder reports ERROR_DIR_NOT_ROOT.
        if (full.size() != 3)
            return ERROR_DIR_NOT_ROOT;
        // The caller's own text must end in a separator, whatever its normalized form.
        if (!IsPathSeparator(root[n - 1]))
            return ERROR_INVALID_NAME;  // a root is named with its backslash
    } else {
        // A null root means the drive root of the current directory: its first three characters.
        full = CurrentDirectory().substr(0, 3);
    }
    std::string host;
    DWORD error = MapWindowsPath(full.c_str(), &host);
    if (error != ERROR_SUCCESS)
        return error;
    struct statfs fs;
    if (statfs(host.c_str(), &fs) != 0)
        return Win32ErrorFromErrno(errno);
    std::u16string system_name = FileSystemName(static_cast<unsigned long>(fs.f_type));
    OverriddenFileSystemName(full, &system_name);
    // The volume label is always empty. The label buffer is checked first, and a buffer too small
    // for either name reports ERROR_BAD_LENGTH.
    if (!CopyName(u"", volume_name, volume_name_size) || !CopyName(system_name, file_system_name, file_system_name_size))
        return ERROR_BAD_LENGTH;
    if (serial_number) {
        unsigned int words[2];
        static_assert(sizeof words == sizeof fs.f_fsid, "fsid layout");
        // The serial number is the two 32-bit words of f_fsid combined with XOR.
        memcpy(words, &fs.f_fsid, sizeof words);
        *serial_number = words[0] ^ words[1];
    }
    if (max_component_length)
        *max_component_length = static_cast<DWORD>(fs.f_namelen);
    if (file_system_flags)
        *file_system_flags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace winplat

BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total,
                         PULARGE_INTEGER total_free)
{
    // FreeSpace does the work, and ReportResult turns its Win32 code into the BOOL result.
    return winplat::ReportResult(winplat::FreeSpace(folder, free_to_caller, total, total_free));
}

BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volume_name, DWORD volume_name_size, LPDWORD serial_number,
                           LPDWORD max_component_length, LPDWORD file_system_flags, LPWSTR file_system_name,
                           DWORD file_system_name_size)
{
    return winplat::ReportResult(winplat::DescribeVolume(root, volume_name, volume_name_size, serial_number,
                                                         max_component_length, file_system_flags, file_system_name,
                                                         file_system_name_size));
}

namespace winplat {
namespace test {

// A null root, or one that does not normalize, is ignored without effect. A null name removes the
// root's override.
void SetVolumeFileSystemName(const WCHAR* root, const WCHAR* name)
{
    std::u16string full;
    if (!root || NormalizeWindowsPath(root, &full) != ERROR_SUCCESS)
        return;
    VolumeOverrides& overrides = Overrides();
    std::lock_guard<std::mutex> guard(overrides.lock);
    if (name)
        overrides.names[RootKey(full)] = name;
    else
        overrides.names.erase(RootKey(full));
}

}  // namespace test

// Drops every file-system name that tests have set.
void test_state::ResetVolumeOverrides()
{
    VolumeOverrides& overrides = Overrides();
    std::lock_guard<std::mutex> guard(overrides.lock);
    overrides.names.clear();
}

}  // namespace winplat
