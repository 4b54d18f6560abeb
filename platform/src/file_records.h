#pragma once
// What a file keeps beside its data: the Windows attributes that the host
// has no place for (hidden, system, archive, ...; read-only too for a
// folder) and a creation time set by SetFileTime. The record lives in the
// user extended attribute "user.winplat.attributes" where the host file
// system has them, else (and for kinds of file that take no user
// attributes, such as devices) in a small store under
// $WINPLAT_ROOT/attributes keyed by device and inode. A file that could have
// the attribute but may not have it changed is refused, as Windows refuses
// a file without write access.
#include <sys/stat.h>

#include <string>

#include "winplat/file.h"
#include "winplat/types.h"

namespace winplat {

// The attribute bits a record keeps for a file; a folder keeps read-only too
// (a file's read-only bit is its host permission).
constexpr DWORD kKeptFileAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kKeptFolderAttributes = kKeptFileAttributes | FILE_ATTRIBUTE_READONLY;

struct FileRecord {
    DWORD attributes = 0;
    ULONGLONG creation = 0;  // FILETIME ticks; 0 leaves the host's own creation time
    bool IsEmpty() const { return attributes == 0 && creation == 0; }
};

// The record of a file, reached through fd when it is not -1, else through
// its host path; st is its current status. An empty record when it has none.
FileRecord ReadFileRecord(int fd, const std::string& host, const struct stat& st);

// Stores the record; an empty record removes it. Returns a Win32 error.
DWORD WriteFileRecord(int fd, const std::string& host, const struct stat& st, const FileRecord& record);

// Drops the stored record of an inode whose last name has gone, so that a
// later file with the same inode number starts without it.
void ForgetFileRecord(const struct stat& st);

// A change of an entry of a folder, made through the platform, took the
// folder from status `before` to `after`, the folder being as last seen
// before it. A record kept for the folder at `before` is kept at `after`
// too, for at most a second from its last reading, which bounds how long
// a change by another process in the moment of ours can stay unseen.
void CarryFolderRecord(const struct stat& before, const struct stat& after);

}  // namespace winplat
