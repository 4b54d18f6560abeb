#pragma once
// What Windows reports about a host file: its attributes and times.
#include <sys/stat.h>

#include <string>

#include "file_records.h"
#include "winplat/types.h"

namespace winplat {

// The FILE_ATTRIBUTE_* bits of a host file with the record kept beside it.
DWORD AttributesFromHost(const struct stat& st, const FileRecord& record);
// The same for the host path, with FILE_ATTRIBUTE_REPARSE_POINT added when
// the path itself is a symbolic link (st describes what it leads to), as
// Windows shows a symbolic link.
DWORD AttributesOfHostPath(const std::string& host, const struct stat& st, const FileRecord& record);

struct FileTimes {
    ULONGLONG creation;  // FILETIME ticks
    ULONGLONG last_access;
    ULONGLONG last_write;
};

// The times of a host file (through fd when it is not -1, else its path):
// the creation time is the record's when one was set, else the host's birth
// time where the file system keeps one, else the earlier of the change and
// modification times.
FileTimes TimesFromHost(int fd, const std::string& host, const struct stat& st, const FileRecord& record);

// The status of a host path (of a final link itself unless follow) and its
// birth time, in one look; the birth time's tv_nsec is -1 where the file
// system keeps none. False, with errno set, when the path cannot be looked
// at.
bool StatWithBirth(const std::string& host, bool follow, struct stat* st, struct timespec* birth);
// The same for the entry `name` of an open folder (folder_fd), which spares
// the host walking the whole path again for each entry of a listing.
bool StatEntryWithBirth(int folder_fd, const char* name, bool follow, struct stat* st, struct timespec* birth);

// TimesFromHost for a status and birth time already at hand.
FileTimes TimesFromStatus(const struct stat& st, const FileRecord& record, const struct timespec& birth);

}  // namespace winplat
