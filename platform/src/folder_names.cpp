// Kept listings of host folders for matching names without regard to case.
#include "folder_names.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "file_errors.h"
#include "file_records.h"
#include "path_map.h"
#include "text_utf.h"
#include "winplat/crt.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

// A file system with coarse times may show a change this long after the
// tick it happened in (FAT keeps modification times in 2-second steps).
constexpr long long kCoarseGranularity = 2000000000LL;
// How long a listing kept up to date by our own changes goes unread.
constexpr long long kOwnUpdateLifetime = 1000000000LL;
// Folders kept at most; more forget them all and start again.
constexpr size_t kMostListings = 256;

long long Nanoseconds(const struct timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

long long ClockNow(clockid_t clock)
{
    struct timespec now;
    clock_gettime(clock, &now);
    return Nanoseconds(now);
}

// What shows that a folder has not changed.
struct FolderLook {
    dev_t dev = 0;
    ino_t ino = 0;
    long long modified = 0;
    long long changed = 0;

    static FolderLook Of(const struct stat& st)
    {
        FolderLook look;
        look.dev = st.st_dev;
        look.ino = st.st_ino;
        look.modified = Nanoseconds(st.st_mtim);
        look.changed = Nanoseconds(st.st_ctim);
        return look;
    }

    bool operator==(const FolderLook& other) const
    {
        return dev == other.dev && ino == other.ino && modified == other.modified && changed == other.changed;
    }
};

struct Listing {
    FolderLook look;         // the folder when the names were last up to date
    long long looked_at = 0; // the real-time clock just before that look
    long long read_at = 0;   // the monotonic clock at the last reading
    bool own_updates = false;
    std::unordered_map<std::u16string, std::vector<std::string>> names;  // by folded name
};

struct Listings {
    std::mutex lock;
    std::unordered_map<std::string, Listing> folders;
    std::map<dev_t, bool> fine_times;  // devices whose changes always move a looked-at time
};

Listings& State()
{
    static Listings* state = new Listings;  // outlives every static destructor
    return *state;
}

std::atomic<size_t> g_reads{0};

std::u16string Folded(const std::u16string& name)
{
    std::u16string folded = name;
    for (WCHAR& c : folded)
        c = crt::towlower(c);
    return folded;
}

// Whether a change made right after a look at a folder always gets a later
// change time (file systems with fine, "multigrain" times do this), tried
// on a scratch folder in the platform root. Back-to-back changes that each
// move the time by less than half a clock tick cannot come from a coarse
// clock; anything else counts as coarse.
bool ProbeFineTimes(const std::string& root)
{
    std::string probe = root + "/.names-probe-XXXXXX";
    if (!mkdtemp(&probe[0]))
        return false;
    struct timespec resolution;
    long long half_tick = clock_getres(CLOCK_REALTIME_COARSE, &resolution) == 0 ? Nanoseconds(resolution) / 2 : 0;
    std::string child = probe + "/x";
    bool distinct = true;
    bool fine_step = false;
    struct stat before;
    struct stat after;
    if (stat(probe.c_str(), &before) != 0)
        distinct = false;
    for (int i = 0; i < 8 && distinct; ++i) {
        int r = i % 2 == 0 ? mkdir(child.c_str(), 0700) : rmdir(child.c_str());
        if (r != 0 || stat(probe.c_str(), &after) != 0) {
            distinct = false;
            break;
        }
        long long step = Nanoseconds(after.st_ctim) - Nanoseconds(before.st_ctim);
        if (step <= 0)
            distinct = false;
        else if (step < half_tick)
            fine_step = true;
        before = after;
    }
    rmdir(child.c_str());
    rmdir(probe.c_str());
    return distinct && fine_step;
}

// Call with the lock held.
bool HasFineTimes(Listings& state, dev_t dev)
{
    auto known = state.fine_times.find(dev);
    if (known != state.fine_times.end())
        return known->second;
    // Only the platform root's own file system can be tried.
    std::string root = PlatformRoot();
    struct stat st;
    bool fine = stat(root.c_str(), &st) == 0 && st.st_dev == dev && ProbeFineTimes(root);
    state.fine_times[dev] = fine;
    return fine;
}

// Whether the kept names still are the folder's, the folder looking as
// `now` shows. Call with the lock held.
bool IsTrusted(Listings& state, const Listing& listing, const FolderLook& now)
{
    if (!(listing.look == now))
        return false;
    if (listing.own_updates && ClockNow(CLOCK_MONOTONIC) - listing.read_at > kOwnUpdateLifetime)
        return false;
    if (HasFineTimes(state, now.dev))
        return true;
    long long latest = now.modified > now.changed ? now.modified : now.changed;
    return listing.looked_at >= latest + kCoarseGranularity;
}

// Reads the names of a folder. Call with the lock held.
bool ReadListing(const std::string& folder, Listing* listing)
{
    // The look comes first: a change during the reading then shows as a
    // folder that no longer looks the same.
    long long looked_at = ClockNow(CLOCK_REALTIME);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0)
        return false;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    ++g_reads;
    listing->names.clear();
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        listing->names[Folded(FromUtf8(entry->d_name, strlen(entry->d_name)))].push_back(entry->d_name);
    }
    closedir(dir);
    listing->look = FolderLook::Of(st);
    listing->looked_at = looked_at;
    listing->read_at = ClockNow(CLOCK_MONOTONIC);
    listing->own_updates = false;
    return true;
}

void SplitHostPath(const std::string& host, std::string* folder, std::string* name)
{
    *folder = HostParent(host);
    size_t slash = host.find_last_of('/');
    *name = slash == std::string::npos ? host : host.substr(slash + 1);
}

void ApplyToNames(Listing* listing, const std::string& name, bool added)
{
    std::u16string key = Folded(FromUtf8(name));
    std::vector<std::string>& names = listing->names[key];
    auto same = names.begin();
    while (same != names.end() && *same != name)
        ++same;
    if (added && same == names.end())
        names.push_back(name);
    else if (!added && same != names.end())
        names.erase(same);
    if (names.empty())
        listing->names.erase(key);
}

}  // namespace

bool FindNameNoCase(const std::string& folder, const std::u16string& name, std::string* found, bool* listed,
                    const struct stat* folder_status)
{
    bool unused;
    if (!listed)
        listed = &unused;
    *listed = false;
    Listings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    struct stat st;
    if (folder_status && S_ISDIR(folder_status->st_mode))
        st = *folder_status;
    else if (stat(folder.c_str(), &st) != 0) {
        state.folders.erase(folder);
        return false;
    }
    auto kept = state.folders.find(folder);
    if (kept == state.folders.end() || !IsTrusted(state, kept->second, FolderLook::Of(st))) {
        if (kept == state.folders.end() && state.folders.size() >= kMostListings)
            state.folders.clear();
        Listing& listing = state.folders[folder];
        if (!ReadListing(folder, &listing)) {
            state.folders.erase(folder);
            return false;
        }
        kept = state.folders.find(folder);
    }
    *listed = true;
    auto match = kept->second.names.find(Folded(name));
    if (match == kept->second.names.end() || match->second.empty())
        return false;
    *found = match->second.front();
    return true;
}

bool HasFineFolderTimes(const std::string& folder)
{
    Listings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && HasFineTimes(state, st.st_dev);
}

bool HasFineTimesOnDevice(dev_t device)
{
    Listings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return HasFineTimes(state, device);
}

FolderNameChange::FolderNameChange(const std::string& host, const std::string& new_name,
                                   const struct stat* folder_status)
    : FolderNameChange(host, folder_status)
{
    new_name_ = new_name;
}

FolderNameChange::FolderNameChange(const std::string& host, const struct stat* folder_status)
{
    SplitHostPath(host, &folder_, &name_);
    Listings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto kept = state.folders.find(folder_);
    if (kept == state.folders.end())
        return;
    struct stat st;
    bool looked = folder_status && S_ISDIR(folder_status->st_mode);
    if (looked)
        st = *folder_status;
    else
        looked = stat(folder_.c_str(), &st) == 0;
    if (looked && IsTrusted(state, kept->second, FolderLook::Of(st))) {
        kept_ = true;
        before_ = st;
    } else
        state.folders.erase(kept);
}

void FolderNameChange::Apply(bool added)
{
    if (!kept_)
        return;
    kept_ = false;
    Listings& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto kept = state.folders.find(folder_);
    if (kept == state.folders.end())
        return;
    Listing& listing = kept->second;
    long long looked_at = ClockNow(CLOCK_REALTIME);
    struct stat st;
    if (stat(folder_.c_str(), &st) != 0) {
        state.folders.erase(kept);
        return;
    }
    ApplyToNames(&listing, name_, added);
    if (!new_name_.empty())
        ApplyToNames(&listing, new_name_, true);
    listing.look = FolderLook::Of(st);
    listing.looked_at = looked_at;
    listing.own_updates = true;
    // The folder's own record did not change with its entries.
    CarryFolderRecord(before_, st);
}

namespace test {

size_t CountFolderListingReads() { return g_reads; }

}  // namespace test
}  // namespace winplat
