#pragma once
// The names of host folders, kept for matching a name without regard to
// case, so that looking up a new name does not read its whole folder each
// time.
//
// A kept listing is used only while its folder still shows the device,
// inode, modification and change times seen when the listing was last
// brought up to date (the folder is looked at before it is read, so that a
// change during the reading shows at the next look). A file system whose
// times are coarse can change a folder within the same tick without its
// times moving: there a listing is trusted only once it is older than the
// granularity of the folder's times. Changes made through the platform layer
// bring the listing they touch up to date; any other change (another
// process, host code) is seen through the folder's times. A listing kept up
// to date by our own changes is read again at least once a second, which
// bounds how long a change by another process that lands in the moment of
// one of ours can stay unseen.
#include <sys/stat.h>

#include <string>

namespace winplat {

// The host name of the entry of `folder` that matches `name` without regard
// to case (the first in the folder's order when several do). False when none
// does or the folder cannot be read; *listed, when asked for, tells whether
// the folder's names were at hand. folder_status, when given, is the
// folder's status just taken, which then stands for the look at it.
bool FindNameNoCase(const std::string& folder, const std::u16string& name, std::string* found,
                    bool* listed = nullptr, const struct stat* folder_status = nullptr);

// Whether changes to `folder` always move the times of a folder that was
// looked at just before (kept listings then need no wait to be trusted).
bool HasFineFolderTimes(const std::string& folder);
// The same for a device: whether a change made after a look at any file on
// it always moves the file's change time past what the look saw.
bool HasFineTimesOnDevice(dev_t device);

// A change of one entry made through the platform layer: made before the
// change (it looks at the folder when a listing of it is kept), told after a
// change that succeeded. A listing that no longer matched its folder before
// the change is dropped rather than brought up to date, so that a change by
// someone else is never taken in as ours.
class FolderNameChange
{
public:
    // folder_status, when given, is a look at the folder taken just before,
    // which then stands for the change's own look.
    explicit FolderNameChange(const std::string& host, const struct stat* folder_status = nullptr);
    // A rename within one folder: one look before, one after.
    FolderNameChange(const std::string& host, const std::string& new_name, const struct stat* folder_status = nullptr);

    // The entry at `host` was made, or removed, or renamed to `new_name`.
    void Added() { Apply(true); }
    void Removed() { Apply(false); }
    void Renamed() { Apply(false); }

private:
    void Apply(bool added);

    std::string folder_;
    std::string name_;
    std::string new_name_;
    bool kept_ = false;
    struct stat before_ = {};  // the folder as the look before the change saw it
};

}  // namespace winplat
