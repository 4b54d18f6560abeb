// The share-mode table of the process and its locks between processes.
#include "file_share_modes.h"

#include <fcntl.h>
#include <stdint.h>
#include <unistd.h>

#include <map>
#include <utility>
#include <vector>

#include "file_records.h"
#include "folder_names.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

constexpr DWORD kReadRights = FILE_READ_DATA | FILE_EXECUTE;
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA;
constexpr DWORD kDeleteRights = DELETE;
constexpr DWORD kDataRights = kReadRights | kWriteRights | kDeleteRights;

// The lock bytes between processes: a right held, or a share bit withheld.
// In this order the usual claims are each one run of bytes, set by one
// call: reading shared for reading or for both, writing unshared, reading
// and writing unshared or shared for reading, deleting shared with all.
enum LockByte { kHoldDelete, kHoldRead, kDenyDelete, kDenyWrite, kHoldWrite, kDenyRead, kLockBytes };

// The byte that meets a byte: a right and the withheld share bit of its kind.
constexpr int kOpposed[kLockBytes] = {kDenyDelete, kDenyRead, kHoldDelete, kHoldWrite, kDenyWrite, kHoldRead};

constexpr bool PairsEachByte()
{
    for (int b = 0; b < kLockBytes; ++b)
        if (kOpposed[b] == b || kOpposed[kOpposed[b]] != b)
            return false;
    return true;
}
static_assert(PairsEachByte(), "each byte meets one other, which meets it");
constexpr off_t kLockBase = INT64_MAX - 64;

struct Claimant {
    unsigned long long id;
    DWORD rights;
    DWORD share;
};

struct FileEntry {
    std::vector<Claimant> claims;
    bool delete_on_release = false;
    std::string delete_path;
};

struct ShareTable {
    std::recursive_mutex lock;
    std::map<std::pair<dev_t, ino_t>, FileEntry> files;
    unsigned long long next_id = 1;
};

ShareTable& Table()
{
    static ShareTable* table = new ShareTable;  // outlives every static destructor
    return *table;
}

bool Conflicts(DWORD rights, DWORD share, const Claimant& other)
{
    return ((rights & kReadRights) && !(other.share & FILE_SHARE_READ)) ||
           ((rights & kWriteRights) && !(other.share & FILE_SHARE_WRITE)) ||
           ((rights & kDeleteRights) && !(other.share & FILE_SHARE_DELETE)) ||
           ((other.rights & kReadRights) && !(share & FILE_SHARE_READ)) ||
           ((other.rights & kWriteRights) && !(share & FILE_SHARE_WRITE)) ||
           ((other.rights & kDeleteRights) && !(share & FILE_SHARE_DELETE));
}

struct flock LockRange(short type, int byte, int count)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kLockBase + byte;
    range.l_len = count;
    return range;
}

void UnlockBytes(int fd)
{
    struct flock range = LockRange(F_UNLCK, 0, kLockBytes);
    fcntl(fd, F_OFD_SETLK, &range);
}

// Whether an open file description other than fd's holds a lock on the byte.
bool OthersHold(int fd, int byte)
{
    struct flock range = LockRange(F_WRLCK, byte, 1);
    if (fcntl(fd, F_OFD_GETLK, &range) != 0)
        return false;
    return range.l_type != F_UNLCK;
}

// Whether an open file description other than fd's holds a lock on any of
// `count` bytes from `byte`.
bool OthersHoldAny(int fd, int byte, int count)
{
    struct flock range = LockRange(F_WRLCK, byte, count);
    if (fcntl(fd, F_OFD_GETLK, &range) != 0)
        return false;
    return range.l_type != F_UNLCK;
}

// Sets fd's bytes, then looks for opposing bytes held by others. Returns
// false on a conflict (fd's bytes are then taken back). A host that cannot
// lock fd makes the claim hold within the process only.
bool ClaimAcrossProcesses(int fd, DWORD rights, DWORD share)
{
    bool bytes[kLockBytes];
    bytes[kHoldRead] = (rights & kReadRights) != 0;
    bytes[kHoldWrite] = (rights & kWriteRights) != 0;
    bytes[kHoldDelete] = (rights & kDeleteRights) != 0;
    bytes[kDenyRead] = !(share & FILE_SHARE_READ);
    bytes[kDenyWrite] = !(share & FILE_SHARE_WRITE);
    bytes[kDenyDelete] = !(share & FILE_SHARE_DELETE);
    // Adjacent bytes are set by one call.
    for (int b = 0; b < kLockBytes;) {
        if (!bytes[b]) {
            ++b;
            continue;
        }
        int end = b;
        while (end < kLockBytes && bytes[end])
            ++end;
        struct flock range = LockRange(F_RDLCK, b, end - b);
        if (fcntl(fd, F_OFD_SETLK, &range) != 0) {
            UnlockBytes(fd);
            return true;
        }
        b = end;
    }
    // Each right meets the withheld share bit of the same kind, both ways.
    // One look over every byte that matters answers the usual case, where
    // no other open holds any of them; only a hit needs the byte-by-byte look.
    int first = kLockBytes;
    int last = -1;
    for (int b = 0; b < kLockBytes; ++b) {
        if (!bytes[b])
            continue;
        first = kOpposed[b] < first ? kOpposed[b] : first;
        last = kOpposed[b] > last ? kOpposed[b] : last;
    }
    if (last < 0 || !OthersHoldAny(fd, first, last - first + 1))
        return true;
    for (int b = 0; b < kLockBytes; ++b) {
        if (bytes[b] && OthersHold(fd, kOpposed[b])) {
            UnlockBytes(fd);
            return false;
        }
    }
    return true;
}

// Deletes the file of an entry whose last claim went, when it was asked
// for and the path still names that file.
void DeleteIfAsked(const std::pair<dev_t, ino_t>& key, const FileEntry& entry)
{
    if (!entry.delete_on_release)
        return;
    struct stat st;
    if (lstat(entry.delete_path.c_str(), &st) != 0 || st.st_dev != key.first || st.st_ino != key.second)
        return;
    FolderNameChange change(entry.delete_path);
    if (unlink(entry.delete_path.c_str()) != 0)
        return;
    change.Removed();
    if (st.st_nlink <= 1)
        ForgetFileRecord(st);
}

// At exit, files still open with FILE_FLAG_DELETE_ON_CLOSE go, as they do
// when a Windows process ends.
struct DeleteOnExit {
    ~DeleteOnExit()
    {
        ShareTable& table = Table();
        std::lock_guard<std::recursive_mutex> guard(table.lock);
        for (auto& file : table.files)
            DeleteIfAsked(file.first, file.second);
        table.files.clear();
    }
} g_delete_on_exit;

}  // namespace

std::unique_lock<std::recursive_mutex> LockShareModes() { return std::unique_lock<std::recursive_mutex>(Table().lock); }

ShareClaim::~ShareClaim() { Release(); }

DWORD ShareClaim::Claim(int fd, const struct stat& st, DWORD rights, DWORD share)
{
    Release();
    rights &= kDataRights;
    if (rights == 0)
        return ERROR_SUCCESS;  // attribute-only opens take no part
    ShareTable& table = Table();
    auto key = std::make_pair(st.st_dev, st.st_ino);
    auto it = table.files.find(key);
    if (it != table.files.end()) {
        for (const Claimant& other : it->second.claims)
            if (Conflicts(rights, share, other))
                return ERROR_SHARING_VIOLATION;
    }
    if (fd >= 0 && !ClaimAcrossProcesses(fd, rights, share))
        return ERROR_SHARING_VIOLATION;
    id_ = table.next_id++;
    table.files[key].claims.push_back(Claimant{id_, rights, share});
    held_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    fd_ = fd;
    return ERROR_SUCCESS;
}

void ShareClaim::DeleteOnLastRelease(const std::string& host)
{
    if (!held_)
        return;
    FileEntry& entry = Table().files[std::make_pair(device_, inode_)];
    entry.delete_on_release = true;
    entry.delete_path = host;
}

void ShareClaim::Release() { Drop(true); }

void ShareClaim::ReleaseBeforeClose() { Drop(false); }

void ShareClaim::Drop(bool unlock)
{
    if (!held_)
        return;
    held_ = false;
    if (unlock && fd_ >= 0)
        UnlockBytes(fd_);
    ShareTable& table = Table();
    auto key = std::make_pair(device_, inode_);
    auto it = table.files.find(key);
    if (it == table.files.end())
        return;
    std::vector<Claimant>& claims = it->second.claims;
    for (size_t i = 0; i < claims.size(); ++i) {
        if (claims[i].id == id_) {
            claims.erase(claims.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (claims.empty()) {
        DeleteIfAsked(key, it->second);
        table.files.erase(it);
    }
}

}  // namespace winplat
