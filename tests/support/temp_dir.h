#pragma once
// A temporary folder that lives as long as the object and is removed,
// with everything in it, when the object goes.
#include <string>

namespace vtest {

class TempDir
{
public:
    explicit TempDir(const char* prefix = "vellum-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool IsValid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // Path of an entry inside the folder.
    std::string Join(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Removes a folder tree; returns false when something could not be removed.
bool RemoveTree(const std::string& path);

}  // namespace vtest
