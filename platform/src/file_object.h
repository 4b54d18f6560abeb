#pragma once
// The kernel object behind a file handle from CreateFileW.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "file_share_modes.h"
#include "kernel_object.h"
#include "winplat/types.h"

namespace winplat {

class FileObject : public KernelObject
{
public:
    // Takes ownership of fd. rights are the handle's access rights with the
    // generic rights mapped to file rights.
    FileObject(int fd, DWORD rights, const std::string& host);
    // Releases the share claim (deleting the file when it was opened with
    // FILE_FLAG_DELETE_ON_CLOSE and this was its last open) and closes fd.
    ~FileObject() override;

    int Descriptor() const { return fd_; }
    DWORD Rights() const { return rights_; }
    bool CanRead() const;
    bool CanWrite() const;
    const std::string& HostPath() const { return host_; }
    ShareClaim& Claim() { return claim_; }
    // The file's status when it was opened (told once it is open).
    const struct stat& OpenedStatus() const { return opened_; }
    void SetOpenedStatus(const struct stat& st) { opened_ = st; }
    bool IsRegular() const { return S_ISREG(opened_.st_mode); }

private:
    int fd_;
    DWORD rights_;
    std::string host_;
    struct stat opened_ = {};
    ShareClaim claim_;
};

// The file object behind a handle; null, with ERROR_INVALID_HANDLE set, for
// a handle that is not an open file.
std::shared_ptr<FileObject> LookupFile(HANDLE handle);

// The file rights that generic rights stand for.
DWORD MapGenericFileRights(DWORD access);

}  // namespace winplat
