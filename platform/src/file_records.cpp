// The record beside a file: a user extended attribute, or a store file
// under $WINPLAT_ROOT/attributes where the file system has no such
// attributes (or while a test asks for the store).
#include "file_records.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "file_errors.h"
#include "folder_names.h"
#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

constexpr char kAttributeName[] = "user.winplat.attributes";
constexpr uint32_t kRecordVersion = 1;

// The stored form, the same in the extended attribute and in the store.
struct StoredRecord {
    uint32_t version;
    uint32_t attributes;
    uint64_t creation;
};
static_assert(sizeof(StoredRecord) == 16, "stored record layout");

std::atomic<bool> g_force_store{false};
std::atomic<unsigned> g_store_counter{0};

// Devices seen to keep user extended attributes. On those, a file or
// folder keeps its record in the attribute and never in the store, so the
// store is neither read nor cleaned for them. (Other kinds of file can take
// no user attributes anywhere and keep theirs in the store.)
struct AttributeDevices {
    std::mutex lock;
    std::set<dev_t> keeping;
};

AttributeDevices& Devices()
{
    static AttributeDevices* devices = new AttributeDevices;  // outlives every static destructor
    return *devices;
}

bool TakesAttributes(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode); }

void NoteKeepsAttributes(dev_t device)
{
    AttributeDevices& devices = Devices();
    std::lock_guard<std::mutex> guard(devices.lock);
    devices.keeping.insert(device);
}

// Whether a record of this file can only be in its extended attribute.
bool RecordIsInAttribute(const struct stat& st)
{
    if (g_force_store || !TakesAttributes(st))
        return false;
    AttributeDevices& devices = Devices();
    std::lock_guard<std::mutex> guard(devices.lock);
    return devices.keeping.count(st.st_dev) != 0;
}

// Records read from extended attributes, kept with the change time of the
// file they were read for. Changing a user attribute moves a file's change
// time, and on a file system with fine times a change after a look always
// moves it past what the look saw: the same change time then shows the same
// record. Elsewhere nothing is kept. Changes through the platform drop what
// is kept of the file.
constexpr size_t kMostKeptRecords = 4096;

// How long a record carried over a folder's own changes goes unread.
constexpr long long kCarriedLifetime = 1000000000LL;

struct KeptRecord {
    long long changed;
    FileRecord record;
    long long read_at;  // the monotonic clock at the last reading
    bool carried;
};

long long MonotonicNow()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct KeptRecords {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, KeptRecord> files;
};

KeptRecords& Kept()
{
    static KeptRecords* kept = new KeptRecords;  // outlives every static destructor
    return *kept;
}

long long ChangeTime(const struct stat& st) { return st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec; }

bool FindKeptRecord(const struct stat& st, FileRecord* record)
{
    KeptRecords& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    auto found = kept.files.find(std::make_pair(st.st_dev, st.st_ino));
    if (found == kept.files.end() || found->second.changed != ChangeTime(st))
        return false;
    if (found->second.carried && MonotonicNow() - found->second.read_at > kCarriedLifetime)
        return false;
    *record = found->second.record;
    return true;
}

void KeepRecord(const struct stat& st, const FileRecord& record)
{
    if (!HasFineTimesOnDevice(st.st_dev))
        return;
    KeptRecords& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (kept.files.size() >= kMostKeptRecords)
        kept.files.clear();
    kept.files[std::make_pair(st.st_dev, st.st_ino)] = KeptRecord{ChangeTime(st), record, MonotonicNow(), false};
}

void DropKeptRecord(const struct stat& st)
{
    KeptRecords& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    kept.files.erase(std::make_pair(st.st_dev, st.st_ino));
}

// Whether a failed attribute change means that this file cannot have one
// (a file system without them, a kind of file without user attributes), so
// that its record goes to the store instead.
bool CannotHaveAttribute(int error, const struct stat& st)
{
    return error == ENOTSUP || error == EOPNOTSUPP || (error == EPERM && !TakesAttributes(st));
}

std::string StoreFolder() { return PlatformRoot() + "/attributes"; }

std::string StorePath(const struct stat& st)
{
    char name[64];
    snprintf(name, sizeof name, "/%llx-%llx", static_cast<unsigned long long>(st.st_dev),
             static_cast<unsigned long long>(st.st_ino));
    return StoreFolder() + name;
}

bool Decode(const StoredRecord& stored, ssize_t length, FileRecord* record)
{
    if (length != static_cast<ssize_t>(sizeof stored) || stored.version != kRecordVersion)
        return false;
    record->attributes = stored.attributes;
    record->creation = stored.creation;
    return true;
}

bool OwnsReadOnly(const struct stat& st) { return !(st.st_mode & S_IWUSR) && st.st_uid == geteuid(); }

// Runs an extended-attribute change. User attributes need write permission,
// so a read-only file of our own is made writable for the moment of the
// change: its read-only state is a Windows attribute, not a lock on its
// other attributes.
template <typename Change>
int ChangeAttribute(int fd, const std::string& host, const struct stat& st, Change change)
{
    int r = change();
    if (r == 0 || errno != EACCES || !OwnsReadOnly(st))
        return r;
    mode_t mode = st.st_mode & 07777;
    int c = fd >= 0 ? fchmod(fd, mode | S_IWUSR) : chmod(host.c_str(), mode | S_IWUSR);
    if (c != 0)
        return r;
    r = change();
    int saved = errno;
    if (fd >= 0)
        fchmod(fd, mode);
    else
        chmod(host.c_str(), mode);
    errno = saved;
    return r;
}

DWORD WriteStore(const struct stat& st, const FileRecord& record)
{
    std::string path = StorePath(st);
    if (record.IsEmpty()) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            return Win32ErrorFromErrno(errno);
        return ERROR_SUCCESS;
    }
    mkdir(StoreFolder().c_str(), 0700);
    // Written aside and renamed, so that a reader never sees half a record.
    char suffix[48];
    snprintf(suffix, sizeof suffix, ".%d.%u", static_cast<int>(getpid()), g_store_counter++);
    std::string temp = path + suffix;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Win32ErrorFromErrno(errno);
    StoredRecord stored = {kRecordVersion, record.attributes, record.creation};
    bool written = write(fd, &stored, sizeof stored) == static_cast<ssize_t>(sizeof stored);
    int saved = errno;
    close(fd);
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        if (written)
            saved = errno;
        unlink(temp.c_str());
        return Win32ErrorFromErrno(saved ? saved : ENOSPC);
    }
    return ERROR_SUCCESS;
}

}  // namespace

FileRecord ReadFileRecord(int fd, const std::string& host, const struct stat& st)
{
    FileRecord record;
    StoredRecord stored;
    if (!g_force_store) {
        if (TakesAttributes(st) && FindKeptRecord(st, &record))
            return record;
        ssize_t n = fd >= 0 ? fgetxattr(fd, kAttributeName, &stored, sizeof stored)
                            : getxattr(host.c_str(), kAttributeName, &stored, sizeof stored);
        if (Decode(stored, n, &record) || (n < 0 && errno == ENODATA && TakesAttributes(st))) {
            NoteKeepsAttributes(st.st_dev);
            if (TakesAttributes(st))
                KeepRecord(st, record);
            return record;
        }
    }
    int store = open(StorePath(st).c_str(), O_RDONLY | O_CLOEXEC);
    if (store >= 0) {
        ssize_t n = read(store, &stored, sizeof stored);
        close(store);
        if (!Decode(stored, n, &record))
            record = FileRecord();
    }
    return record;
}

DWORD WriteFileRecord(int fd, const std::string& host, const struct stat& st, const FileRecord& record)
{
    DropKeptRecord(st);
    if (!g_force_store) {
        int r;
        if (record.IsEmpty()) {
            r = ChangeAttribute(fd, host, st, [&] {
                return fd >= 0 ? fremovexattr(fd, kAttributeName) : removexattr(host.c_str(), kAttributeName);
            });
            if (r != 0 && errno == ENODATA)
                r = 0;
        } else {
            StoredRecord stored = {kRecordVersion, record.attributes, record.creation};
            r = ChangeAttribute(fd, host, st, [&] {
                return fd >= 0 ? fsetxattr(fd, kAttributeName, &stored, sizeof stored, 0)
                               : setxattr(host.c_str(), kAttributeName, &stored, sizeof stored, 0);
            });
        }
        if (r == 0) {
            ForgetFileRecord(st);  // a record stored aside earlier is stale now
            NoteKeepsAttributes(st.st_dev);
            return ERROR_SUCCESS;
        }
        // A file that could have the attribute but may not be changed is
        // refused, as Windows refuses a file without write access.
        if (!CannotHaveAttribute(errno, st))
            return Win32ErrorFromErrno(errno);
    }
    return WriteStore(st, record);
}

void ForgetFileRecord(const struct stat& st)
{
    DropKeptRecord(st);
    if (!RecordIsInAttribute(st))
        unlink(StorePath(st).c_str());
}

void CarryFolderRecord(const struct stat& before, const struct stat& after)
{
    if (before.st_dev != after.st_dev || before.st_ino != after.st_ino)
        return;
    KeptRecords& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    auto found = kept.files.find(std::make_pair(after.st_dev, after.st_ino));
    if (found == kept.files.end() || found->second.changed != ChangeTime(before))
        return;
    found->second.changed = ChangeTime(after);
    found->second.carried = true;
}

namespace test {

void UseAttributeStore(bool on) { g_force_store = on; }

}  // namespace test
}  // namespace winplat
