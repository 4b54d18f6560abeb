// The table of named objects shared by the processes of one root
// (kernel_shared_names.h).
#include "kernel_shared_names.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "path_map.h"
#include "winplat/errors.h"

namespace winplat {
namespace {

constexpr uint32_t kMagic = 0x4e4b5056;  // "VPKN"
constexpr uint32_t kVersion = 1;
// The table has this many slots, so at most that many named objects can be live at once across the
// processes of a root.
constexpr uint32_t kSlots = 1024;

struct TableHeader {
    uint32_t magic;
    uint32_t version;
    uint32_t slots;
    uint32_t reserved;
};

// The state of one named object, as every process of the root maps it. The fixed-width fields and
// the size asserts below keep the layout the same in each process.
struct SlotRecord {
    uint32_t kind;  // 0: never used; a used slot is free again when nobody references it
    // Counts char16_t units; name holds no terminator.
    uint32_t name_length;
    int32_t owner_process;  // mutex: 0 when not owned
    uint32_t owner_thread;
    uint32_t count;      // mutex: recursion count of the owner
    uint32_t abandoned;  // mutex: its owner ended holding it
    uint32_t manual_reset;
    uint32_t signalled;  // event
    char16_t name[MAX_PATH];
};
static_assert(sizeof(TableHeader) == 16, "table header layout");
static_assert(sizeof(SlotRecord) == 32 + 2 * MAX_PATH, "slot layout");

// The mapped size: the header, then the slots one after another.
constexpr size_t kTableBytes = sizeof(TableHeader) + size_t(kSlots) * sizeof(SlotRecord);

// Lock bytes, far past the table.
constexpr off_t kTableByte = off_t(1) << 30;
// Byte kTableByte guards the whole table. Byte kReferenceBase + i is read-locked by each process
// that references slot i. Byte kOwnerBase + i is write-locked by the process that owns mutex i.
// Record locks may lie past the end of the file, so they take no space.
constexpr off_t kReferenceBase = kTableByte + 1;
constexpr off_t kOwnerBase = kReferenceBase + kSlots;

// Open-file-description locks belong to this fd, so closing it or the process ending releases
// them; that is how other processes see a process gone. Interrupted calls are retried.
bool SetLock(int fd, short type, off_t byte, bool wait)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    int result;
    do
        result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether another open file description holds a lock on the byte.
bool OthersHold(int fd, off_t byte)
{
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    // A lock held through this same description never conflicts, so only other descriptions' locks
    // are reported.
    if (fcntl(fd, F_OFD_GETLK, &range) != 0)
        return true;  // when in doubt the slot stays taken
    return range.l_type != F_UNLCK;
}

}  // namespace

class SharedTable
{
public:
    ~SharedTable()
    {
        munmap(map_, kTableBytes);
        close(fd_);  // drops every lock of this process on the table
    }

    // The table of the root, made when missing; null when the root has none
    // to offer (it cannot be written, or holds a table of another layout).
    static std::shared_ptr<SharedTable> OpenRoot(const std::string& root)
    {
        std::string path = root + "/kernel-objects";
        // O_NOFOLLOW refuses a symbolic link at the path.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return nullptr;
        struct stat st;
        void* map = MAP_FAILED;
        bool usable = false;
        // The table byte serializes creating, sizing and stamping the file among processes.
        if (SetLock(fd, F_WRLCK, kTableByte, true)) {
            // A new or short file is extended to the full size, and its new bytes read as zero. A
            // longer file is taken as it is.
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                (static_cast<size_t>(st.st_size) >= kTableBytes || ftruncate(fd, kTableBytes) == 0))
                map = mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) {
                auto* header = static_cast<TableHeader*>(map);
                // An all-zero header means a fresh file, which this opener stamps, writing the
                // magic last.
                if (header->magic == 0) {
                    header->version = kVersion;
                    header->slots = kSlots;
                    header->magic = kMagic;
                }
                // Any other stamp belongs to a table of another layout, and that table is not
                // used.
                usable = header->magic == kMagic && header->version == kVersion && header->slots == kSlots;
            }
            SetLock(fd, F_UNLCK, kTableByte, false);
        }
        if (!usable) {
            if (map != MAP_FAILED)
                munmap(map, kTableBytes);
            close(fd);
            return nullptr;
        }
        // If this allocation fails, the map and fd are released here, because no destructor will
        // run.
        std::shared_ptr<SharedTable> table(new (std::nothrow) SharedTable(root, fd, map));
        if (!table) {
            munmap(map, kTableBytes);
            close(fd);
        }
        return table;
    }

    const std::string& Root() const { return root_; }

    // lock_ orders the threads of this process, which the file lock cannot do because they share
    // one description. depth_ lets a holder nest Lock calls while only the outermost call takes
    // the file lock.
    void Lock()
    {
        lock_.lock();
        if (depth_++ == 0)
            SetLock(fd_, F_WRLCK, kTableByte, true);
    }
    void Unlock()
    {
        if (--depth_ == 0)
            SetLock(fd_, F_UNLCK, kTableByte, false);
        lock_.unlock();
    }

    // There is no bounds check; indices come from loops bounded by kSlots or from an index stored
    // by Open.
    SlotRecord& Slot(uint32_t index)
    {
        return reinterpret_cast<SlotRecord*>(static_cast<char*>(map_) + sizeof(TableHeader))[index];
    }

    // Under Lock(): whether any process references the slot.
    bool IsLive(uint32_t index) { return references_[index] > 0 || OthersHold(fd_, kReferenceBase + index); }

    // A per-process count. The shared read lock is held while the count is above 0, so one byte
    // marks the slot live however many handles the process has.
    void Reference(uint32_t index)
    {
        if (references_[index]++ == 0)
            SetLock(fd_, F_RDLCK, kReferenceBase + index, false);
    }
    // Answers whether this was the process's last reference.
    bool Unreference(uint32_t index)
    {
        if (--references_[index] > 0)
            return false;
        SetLock(fd_, F_UNLCK, kReferenceBase + index, false);
        return true;
    }

    // owned_ tells whether this process holds the slot's owner byte now. This separates its own
    // ownership from a record left by an earlier process with the same pid.
    bool OwnsHere(uint32_t index) const { return owned_[index]; }
    void TakeOwnerByte(uint32_t index)
    {
        if (!owned_[index])
            SetLock(fd_, F_WRLCK, kOwnerBase + index, false);
        owned_[index] = true;
    }
    void DropOwnerByte(uint32_t index)
    {
        if (owned_[index])
            SetLock(fd_, F_UNLCK, kOwnerBase + index, false);
        owned_[index] = false;
    }
    // True when another process holds the owner byte; this process's own lock does not count.
    bool OwnerAlive(uint32_t index) { return OthersHold(fd_, kOwnerBase + index); }

private:
    SharedTable(std::string root, int fd, void* map)
        : root_(std::move(root)), fd_(fd), map_(map), references_(kSlots, 0), owned_(kSlots, false)
    {
    }

    std::string root_;
    int fd_;
    void* map_;
    std::recursive_mutex lock_;
    int depth_ = 0;  // under lock_
    std::vector<int> references_;
    std::vector<bool> owned_;
};

namespace {

// Holds the table lock for as long as the scope lives.
struct TableScope {
    explicit TableScope(SharedTable& table) : table_(table) { table_.Lock(); }
    ~TableScope() { table_.Unlock(); }
    SharedTable& table_;
};

// The table of the current root; opened again when the root changes
// (objects still open keep the table they were made in).
std::shared_ptr<SharedTable> CurrentTable()
{
    static std::mutex lock;
    static auto* current = new std::shared_ptr<SharedTable>;  // outlives static destructors
    std::lock_guard<std::mutex> guard(lock);
    std::string root = PlatformRoot();
    // The root is compared on every call. A null table is tried again on the next call, because
    // !*current holds.
    if (!*current || (*current)->Root() != root)
        *current = SharedTable::OpenRoot(root);
    return *current;
}

bool SameName(const SlotRecord& slot, const std::u16string& name)
{
    // Lengths are compared first, then the raw units, so names are case-sensitive.
    return slot.name_length == name.size() && memcmp(slot.name, name.data(), name.size() * sizeof(char16_t)) == 0;
}

}  // namespace

DWORD SharedSlot::Open(const std::u16string& name, SharedKind kind, DWORD initial_owner, bool manual_reset,
                       bool initial_state, std::unique_ptr<SharedSlot>* slot)
{
    slot->reset();
    // A name of exactly MAX_PATH units still fits, since the record keeps no terminator.
    if (name.size() > MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    std::shared_ptr<SharedTable> table = CurrentTable();
    // With no table for this root, the call succeeds with *slot null, and the caller keeps the
    // object to this process.
    if (!table)
        return ERROR_SUCCESS;
    TableScope scope(*table);
    uint32_t free_index = kSlots;
    // One pass does both jobs. It remembers the first slot that was never used or that no process
    // references, and it opens the first live slot with this name.
    for (uint32_t i = 0; i < kSlots; ++i) {
        SlotRecord& record = table->Slot(i);
        if (record.kind == 0 || !table->IsLive(i)) {
            if (free_index == kSlots)
                free_index = i;
            continue;
        }
        if (!SameName(record, name))
            continue;
        // The name is taken by an object of another kind.
        if (record.kind != static_cast<uint32_t>(kind))
            return ERROR_INVALID_HANDLE;
        slot->reset(new (std::nothrow) SharedSlot(table, i));
        if (!*slot)
            return ERROR_NOT_ENOUGH_MEMORY;
        table->Reference(i);
        return ERROR_ALREADY_EXISTS;
    }
    // Every slot is live.
    if (free_index == kSlots)
        return ERROR_NOT_ENOUGH_MEMORY;
    slot->reset(new (std::nothrow) SharedSlot(table, free_index));
    if (!*slot)
        return ERROR_NOT_ENOUGH_MEMORY;
    SlotRecord& record = table->Slot(free_index);
    // A reused slot is wiped, so the owner and abandoned state of its previous object do not carry
    // over.
    record = SlotRecord();
    record.kind = static_cast<uint32_t>(kind);
    record.name_length = static_cast<uint32_t>(name.size());
    memcpy(record.name, name.data(), name.size() * sizeof(char16_t));
    record.manual_reset = manual_reset;
    record.signalled = initial_state;
    // Clears any ownership this process still marked for the index from the slot's previous
    // object.
    table->DropOwnerByte(free_index);
    table->Reference(free_index);
    // Creating the mutex owned records count 1 with this pid and thread. It also locks the owner
    // byte, so other processes see the owner alive.
    if (kind == SharedKind::Mutex && initial_owner != 0) {
        record.owner_process = getpid();
        record.owner_thread = initial_owner;
        record.count = 1;
        table->TakeOwnerByte(free_index);
    }
    return ERROR_SUCCESS;
}

SharedSlot::~SharedSlot()
{
    TableScope scope(*table_);
    // Other handles of this process still reference the slot, so the ownership stays.
    if (!table_->Unreference(index_))
        return;
    // The process's last handle: an ownership it still holds ends here, as
    // its owner can no longer release it.
    SlotRecord& record = table_->Slot(index_);
    if (record.kind == static_cast<uint32_t>(SharedKind::Mutex) && record.owner_process == getpid() &&
        table_->OwnsHere(index_)) {
        record.owner_process = 0;
        record.owner_thread = 0;
        record.count = 0;
        record.abandoned = 1;
    }
    table_->DropOwnerByte(index_);
}

void SharedSlot::Lock() { table_->Lock(); }

void SharedSlot::Unlock() { table_->Unlock(); }

bool SharedSlot::MutexSignalledFor(DWORD thread)
{
    TableScope scope(*table_);
    const SlotRecord& record = table_->Slot(index_);
    // No owner is recorded, so the mutex is free.
    if (record.owner_process == 0)
        return true;
    if (record.owner_process == getpid())
        return !table_->OwnsHere(index_) || record.owner_thread == thread;  // a record of another life of this pid
    // Owned in another process: the mutex is signalled once that process no longer holds the owner
    // byte, that is, once it released the mutex, closed the table or ended.
    return !table_->OwnerAlive(index_);
}

bool SharedSlot::MutexAcquire(DWORD thread, bool* first)
{
    TableScope scope(*table_);
    SlotRecord& record = table_->Slot(index_);
    // The owning thread re-enters, so only the count grows.
    if (record.owner_process == getpid() && table_->OwnsHere(index_) && record.owner_thread == thread) {
        ++record.count;
        *first = false;
        return false;
    }
    // Only a free mutex gets here, or one whose owner is gone.
    bool abandoned = record.abandoned != 0 || record.owner_process != 0;
    record.owner_process = getpid();
    record.owner_thread = thread;
    record.count = 1;
    record.abandoned = 0;
    table_->TakeOwnerByte(index_);
    *first = true;
    return abandoned;
}

bool SharedSlot::MutexRelease(DWORD thread)
{
    TableScope scope(*table_);
    SlotRecord& record = table_->Slot(index_);
    if (record.owner_process != getpid() || !table_->OwnsHere(index_) || record.owner_thread != thread)
        return false;
    // The owner byte is unlocked only when the count reaches 0; after two acquisitions, that
    // happens on the second release.
    if (--record.count == 0) {
        record.owner_process = 0;
        record.owner_thread = 0;
        table_->DropOwnerByte(index_);
    }
    return true;
}

// Ends an ownership without a release, as at thread exit. The mutex is freed and flagged for the
// next acquirer.
void SharedSlot::MutexAbandon(DWORD thread)
{
    TableScope scope(*table_);
    SlotRecord& record = table_->Slot(index_);
    if (record.owner_process != getpid() || !table_->OwnsHere(index_) || record.owner_thread != thread)
        return;
    record.owner_process = 0;
    record.owner_thread = 0;
    record.count = 0;
    record.abandoned = 1;
    table_->DropOwnerByte(index_);
}

bool SharedSlot::EventSignalled()
{
    TableScope scope(*table_);
    return table_->Slot(index_).signalled != 0;
}

// Consumes the signal of an auto-reset event. A manual-reset event stays signalled until EventSet
// clears it.
void SharedSlot::EventAcquire()
{
    TableScope scope(*table_);
    SlotRecord& record = table_->Slot(index_);
    if (!record.manual_reset)
        record.signalled = 0;
}

// Sets or resets the event state that every process of the root shares.
void SharedSlot::EventSet(bool signalled)
{
    TableScope scope(*table_);
    table_->Slot(index_).signalled = signalled;
}

}  // namespace winplat
