// Attributes and times of host files as Windows reports them.
#include "file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "file_time_ticks.h"

namespace winplat {

DWORD AttributesFromHost(const struct stat& st, const FileRecord& record)
{
    DWORD attributes;
    if (S_ISDIR(st.st_mode)) {
        attributes = (record.attributes & kKeptFolderAttributes) | FILE_ATTRIBUTE_DIRECTORY;
    } else {
        attributes = record.attributes & kKeptFileAttributes;
        if (!(st.st_mode & S_IWUSR))
            attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD AttributesOfHostPath(const std::string& host, const struct stat& st, const FileRecord& record)
{
    DWORD attributes = AttributesFromHost(st, record);
    struct stat link;
    if (lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        attributes = (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

FileTimes TimesFromHost(int fd, const std::string& host, const struct stat& st, const FileRecord& record)
{
    FileTimes times;
    times.last_access = TicksFromTimespec(st.st_atim);
    times.last_write = TicksFromTimespec(st.st_mtim);
    if (record.creation) {
        times.creation = record.creation;
        return times;
    }
    struct statx sx;
    int r = fd >= 0 ? statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) : statx(AT_FDCWD, host.c_str(), 0, STATX_BTIME, &sx);
    if (r == 0 && (sx.stx_mask & STATX_BTIME)) {
        struct timespec birth;
        birth.tv_sec = sx.stx_btime.tv_sec;
        birth.tv_nsec = sx.stx_btime.tv_nsec;
        times.creation = TicksFromTimespec(birth);
    } else {
        ULONGLONG change = TicksFromTimespec(st.st_ctim);
        times.creation = change < times.last_write ? change : times.last_write;
    }
    return times;
}

}  // namespace winplat
