#pragma once
// The BMP fixtures that the imaging tests keep, by file name.
#include <string>

namespace vtest {

inline std::string BmpFixture(const std::string& name)
{
    return std::string(VELLUM_SOURCE_DIR) + "/tests/imaging/bmp/" + name;
}

}  // namespace vtest
