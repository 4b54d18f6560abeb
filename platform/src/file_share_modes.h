#pragma once
// Share modes: which opens of one file may exist side by side. Every open
// that asks for data access (read, write, append, execute or delete) claims
// its rights and share mode; a claim that an existing claim's share mode
// forbids, or whose own share mode forbids an existing claim's rights,
// fails with ERROR_SHARING_VIOLATION. Opens asking only for attributes take
// no part, as on Windows.
//
// Within the process the claims live in one table keyed by device and
// inode. Between processes each claim is also written as shared
// open-file-description locks on bytes far past any real data: one byte per
// right held and one per share bit withheld. A claim first sets its own
// bytes and then looks for the opposing bytes of others, so that two racing
// conflicting claims can both fail but never both succeed. Where the host
// cannot lock (a file system without such locks, a descriptor opened only
// for writing) the claim holds within the process only.
#include <sys/stat.h>

#include <mutex>
#include <string>

#include "winplat/types.h"

namespace winplat {

// Serialises every check and change of share state in the process; taken
// around an open, a delete or a rename so that its check and its effect on
// disk form one step. Recursive: a rename may copy and delete under it.
std::unique_lock<std::recursive_mutex> LockShareModes();

// One open's claim on a file. Moves, does not copy; released when
// destroyed. All members are called with LockShareModes() held.
class ShareClaim
{
public:
    ShareClaim() = default;
    ~ShareClaim();
    ShareClaim(const ShareClaim&) = delete;
    ShareClaim& operator=(const ShareClaim&) = delete;

    // Claims rights (already mapped from GENERIC_*) with a share mode for the
    // file with status st, open as fd (-1 when there is no descriptor: the
    // claim then holds within the process only). Returns ERROR_SUCCESS or
    // ERROR_SHARING_VIOLATION. fd must stay open until the claim is released.
    DWORD Claim(int fd, const struct stat& st, DWORD rights, DWORD share);

    // Asks that the file be deleted, at host, when the last claim on it in
    // this process is released (or when the process exits).
    void DeleteOnLastRelease(const std::string& host);

    // Gives the claim up, its locks between processes too.
    void Release();
    // Gives the claim up for a descriptor that the caller closes next, still
    // holding LockShareModes(): the close itself drops the locks between
    // processes.
    void ReleaseBeforeClose();

private:
    void Drop(bool unlock);

    bool held_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    unsigned long long id_ = 0;
    int fd_ = -1;
};

}  // namespace winplat
