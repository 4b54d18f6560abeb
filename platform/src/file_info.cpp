// Attributes and times of host files as Windows reports them.
#include "file_info.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "file_time_ticks.h"

namespace winplat {
namespace {

// A tv_nsec of -1 marks a missing birth time; TimesFromStatus tests tv_nsec >= 0, so no real
// timestamp can be mistaken for it.
constexpr struct timespec kNoBirth = {0, -1};

struct timespec Timespec(const struct statx_timestamp& t)
{
    struct timespec time;
    time.tv_sec = t.tv_sec;
    time.tv_nsec = t.tv_nsec;
    return time;
}

// statx sets STATX_BTIME in stx_mask only when the file system filled stx_btime; otherwise the
// field means nothing and kNoBirth stands in.
struct timespec BirthOf(const struct statx& sx) { return sx.stx_mask & STATX_BTIME ? Timespec(sx.stx_btime) : kNoBirth; }

}  // namespace

DWORD AttributesFromHost(const struct stat& st, const FileRecord& record)
{
    DWORD attributes;
    if (S_ISDIR(st.st_mode)) {
        // Folders keep only their own record bits; the read-only and device bits below are worked
        // out for non-folders only.
        attributes = (record.attributes & kKeptFolderAttributes) | FILE_ATTRIBUTE_DIRECTORY;
    } else {
        attributes = record.attributes & kKeptFileAttributes;
        if (!(st.st_mode & S_IWUSR))
            attributes |= FILE_ATTRIBUTE_READONLY;
        // A pipe, socket or device node is no file of Windows': the one bit
        // for such names tells callers not to treat it as one.
        if (!S_ISREG(st.st_mode))
            attributes |= FILE_ATTRIBUTE_DEVICE;
    }
    // FILE_ATTRIBUTE_NORMAL is reported only alone: a writable regular file with an empty record
    // gives 0 here, so NORMAL.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD AttributesOfHostPath(const std::string& host, const struct stat& st, const FileRecord& record)
{
    DWORD attributes = AttributesFromHost(st, record);
    struct stat link;
    // lstat looks at the link itself, while st describes its target; NORMAL is cleared because it
    // may not stand beside another bit.
    if (lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        attributes = (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

FileTimes TimesFromStatus(const struct stat& st, const FileRecord& record, const struct timespec& birth)
{
    FileTimes times;
    times.last_access = TicksFromTimespec(st.st_atim);
    times.last_write = TicksFromTimespec(st.st_mtim);
    // A record's creation time of zero means none was set; a set one outranks the host's.
    if (record.creation) {
        times.creation = record.creation;
    } else if (birth.tv_nsec >= 0) {
        times.creation = TicksFromTimespec(birth);
    } else {
        ULONGLONG change = TicksFromTimespec(st.st_ctim);
        // The change time also moves on chmod or rename, so it can come after the last write;
        // taking the earlier keeps creation no later than last_write.
        times.creation = change < times.last_write ? change : times.last_write;
    }
    return times;
}

FileTimes TimesFromHost(int fd, const std::string& host, const struct stat& st, const FileRecord& record)
{
    struct timespec birth = kNoBirth;
    // The birth time is only needed when the record gives no creation time, so that case skips the
    // statx call.
    if (!record.creation) {
        struct statx sx;
        // AT_EMPTY_PATH with an empty name asks about the descriptor itself; a failed statx leaves
        // kNoBirth.
        int r = fd >= 0 ? statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx)
                        : statx(AT_FDCWD, host.c_str(), 0, STATX_BTIME, &sx);
        if (r == 0)
            birth = BirthOf(sx);
    }
    return TimesFromStatus(st, record, birth);
}

bool StatEntryWithBirth(int folder_fd, const char* name, bool follow, struct stat* st, struct timespec* birth)
{
    struct statx sx;
    if (statx(folder_fd, name, follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        // Only a missing statx falls back; any other failure returns false with statx's errno.
        if (errno != ENOSYS)
            return false;
        *birth = kNoBirth;  // a host without statx
        return fstatat(folder_fd, name, st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    }
    *st = {};
    st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st->st_ino = sx.stx_ino;
    st->st_mode = sx.stx_mode;
    st->st_nlink = sx.stx_nlink;
    st->st_uid = sx.stx_uid;
    st->st_gid = sx.stx_gid;
    st->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st->st_size = static_cast<off_t>(sx.stx_size);
    st->st_blksize = static_cast<blksize_t>(sx.stx_blksize);
    st->st_blocks = static_cast<blkcnt_t>(sx.stx_blocks);
    st->st_atim = Timespec(sx.stx_atime);
    st->st_mtim = Timespec(sx.stx_mtime);
    st->st_ctim = Timespec(sx.stx_ctime);
    *birth = BirthOf(sx);
    return true;
}

bool StatWithBirth(const std::string& host, bool follow, struct stat* st, struct timespec* birth)
{
    return StatEntryWithBirth(AT_FDCWD, host.c_str(), follow, st, birth);
}

}  // namespace winplat
