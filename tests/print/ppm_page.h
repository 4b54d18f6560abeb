#pragma once
// A page that pdftoppm rendered, read back from its P6 file.
#include <fstream>
#include <string>
#include <vector>

namespace vtest {

struct PpmPage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    // Dark enough to be ink in all three channels.
    bool Inked(int x, int y) const
    {
        const unsigned char* c = At(x, y);
        return c[0] < 128 && c[1] < 128 && c[2] < 128;
    }
};

inline bool ReadPpm(const std::string& path, PpmPage* page)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(file >> magic >> page->width >> page->height >> maxval) || magic != "P6" || maxval != 255)
        return false;
    file.get();
    page->rgb.resize(size_t(page->width) * page->height * 3);
    file.read(reinterpret_cast<char*>(page->rgb.data()), std::streamsize(page->rgb.size()));
    return file.gcount() == std::streamsize(page->rgb.size());
}

}  // namespace vtest
